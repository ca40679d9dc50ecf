/*
 * Builds the CommandReference by constructing the program's client, which sets up its parsers, and
 * reading back the main parser and each listed command's parser. Option groups are copied in help
 * order, leaving out the section of sub-commands. Choices are looked up per command and attached
 * to an option by its destination name.
 */
#include "tools/command_reference.h"

#include <stdexcept>
#include <variant>

#include "src/cli/help_formatter.h"
#include "src/run/api_cli_client.h"
#include "tools/option_choices.h"

namespace tools {

namespace {

using ChoicesOfCommand = std::map<std::string, std::vector<std::string>>;

// Choices go only to options that store a value and only when a table is given, so a flag never
// gets choices.
OptionEntry option_entry(const cli::OptionSettings& spec, const std::string& prog, const ChoicesOfCommand* choices) {
  OptionEntry entry;
  entry.tokens = spec.tokens;
  entry.placeholder = cli::option_value_placeholder(spec);
  entry.help = cli::expanded_option_help(spec, prog);
  entry.takes_value = spec.kind == cli::Kind::Store;
  entry.zero_or_more = spec.zero_or_more;
  entry.required = spec.required;
  if (choices != nullptr && entry.takes_value) {
    if (const auto found = choices->find(spec.dest); found != choices->end()) entry.choices = found->second;
  }
  return entry;
}

// The option groups of a parser, in help order; the section that lists sub-commands is
// left out.
std::vector<GroupEntry> group_entries(const cli::Parser& parser, const ChoicesOfCommand* choices) {
  std::vector<GroupEntry> groups;
  for (const cli::Group* group : parser.groups()) {
    // A group that lists commands is the sub-command section, not options.
    if (group->commands() != nullptr) continue;
    GroupEntry entry{group->title(), {}};
    for (const cli::OptionSettings* spec : group->options()) {
      entry.options.push_back(option_entry(*spec, parser.prog(), choices));
    }
    groups.push_back(std::move(entry));
  }
  return groups;
}

}  // namespace

CommandReference build_command_reference() {
  const run::ApiCliClient client;
  const cli::Parser& main_parser = client.parsers_manager().main_parser();
  const cli::Commands* commands = main_parser.commands();
  if (commands == nullptr) throw std::logic_error("the main parser lists no commands");
  const OptionChoices choices = collect_option_choices();

  CommandReference reference;
  reference.program = main_parser.prog();
  reference.description = main_parser.description();
  // The main parser's options get no choices.
  reference.groups = group_entries(main_parser, nullptr);
  reference.commands_title = commands->title();
  for (const cli::Commands::Listing& listed : commands->listing()) {
    const cli::Parser* parser = commands->find(listed.name);
    // Every listed command must resolve to a parser; a mismatch throws logic_error.
    if (parser == nullptr) throw std::logic_error("a listed command cannot be found: " + std::string(listed.name));
    const auto of_command = choices.find(listed.name);
    CommandEntry command;
    command.name = listed.name;
    command.help = listed.help;
    command.description = parser->description();
    // A command absent from the choices map passes null, so none of its options get choices.
    command.groups = group_entries(*parser, of_command == choices.end() ? nullptr : &of_command->second);
    reference.commands.push_back(std::move(command));
  }
  return reference;
}

}  // namespace tools
