/*
 * Builds the program's command-line frame. The constructor makes the main parser, gives it the
 * coloured optional group and creates the coloured commands list. add_command registers each
 * operation with a closure that lays out the command's options later, and parse_args passes the
 * stored argument list, without the program name, to the main parser. The connection, API and
 * authentication groups come from catalogue functions, which the methods here only forward to.
 * add_command dereferences _commands_parser, so it relies on the constructor having set it.
 */
#include "src/run/parsers_manager.h"

#include "generated/hand_written_runtime/catalogue.h"
#include "src/catalogue/arguments_record.h"
#include "src/catalogue/colors.h"
#include "src/catalogue/command_layout.h"
#include "src/run/argument_list.h"
#include "src/run/constants.h"

namespace run {

namespace {

// Replaces the first "{}" in MAIN_PARSER_DESCRIPTION with the API version by appending the text
// before the marker, then the version, then the text after the marker's two characters; for
// example "Client for API {}" with version "1.2" gives "Client for API 1.2".
std::string main_description() {
  const std::size_t field = MAIN_PARSER_DESCRIPTION.find("{}");
  std::string text;
  // The sum is an upper bound, because the result is two characters shorter once the marker is
  // dropped.
  text.reserve(MAIN_PARSER_DESCRIPTION.size() + vellox::api::API_VERSION.size());
  text.append(MAIN_PARSER_DESCRIPTION.substr(0, field));
  text.append(vellox::api::API_VERSION);
  text.append(MAIN_PARSER_DESCRIPTION.substr(field + 2));
  return text;
}

}  // namespace

// The main parser is built in the initializer list, and the optional group and the commands list
// are added to it in the body.
ParsersManager::ParsersManager() : _main_parser(std::string(DEFAULT_NAME_APP), main_description()) {
  add_optional_arguments(_main_parser);
  // The pointer aims at a Commands object held inside _main_parser. Copying is deleted in the
  // header, so the pointer cannot end up in a copy that aims at another manager's parser.
  _commands_parser = &_main_parser.add_commands(colors::color_message(TITLE_API_COMMANDS, colors::MAGENTA),
                                                colors::color_message(COMMAND_PLACEHOLDER, colors::MAGENTA));
}

void ParsersManager::add_optional_arguments(cli::Parser& parent_parser) {
  cli::Group& group = parent_parser.add_group(colors::color_message(TITLE_OPTIONAL_ARGUMENTS, colors::YELLOW));
  cli::OptionSettings color;
  // A store-true flag that defaults to false, reachable by its short and its long token.
  color.tokens = {generate_argument(ARG_COLOR_SHORT), generate_argument(ARG_COLOR_LONG)};
  color.kind = cli::Kind::StoreTrue;
  color.default_value = false;
  color.help = std::string(HELP_COLOR);
  group.add(std::move(color));
  cli::OptionSettings help;
  help.tokens = {generate_argument(ARG_HELP_SHORT), generate_argument(ARG_HELP_LONG)};
  // The help option has no default value, unlike the colour flag.
  help.kind = cli::Kind::Help;
  help.help = std::string(HELP_HELP);
  group.add(std::move(help));
}

// This and the next two methods only forward to the catalogue, so the catalogue decides each
// group's contents.
void ParsersManager::add_connection_arguments(cli::Parser& parent_parser) {
  catalogue::add_connection_arguments(parent_parser);
}

void ParsersManager::add_api_arguments(cli::Parser& parent_parser, std::string_view api_method_name) {
  catalogue::add_api_arguments(parent_parser, api_method_name);
}

void ParsersManager::add_authentication_arguments(cli::Parser& parent_parser) {
  catalogue::add_authentication_arguments(parent_parser);
}

void ParsersManager::add_command(std::string_view api_method_name, const catalogue::ArgumentsRecord& arguments_dict,
                                 std::string help_text, std::string description, Invoker invoker,
                                 bool add_authentication_arguments) {
  // The main help needs only the name and the help line; the command's own groups and
  // options are laid out when the command is looked up, as the colour switch stood now.
  const bool colors_on = colors::g_enable_colors;
  // api_method_name is captured as a view and the record as a pointer, which is why both must
  // outlive the manager. The lambda is mutable so that the captured invoker can be moved out when
  // the command is laid out.
  auto lay_out = [this, api_method_name, arguments = &arguments_dict, invoker = std::move(invoker),
                  add_authentication_arguments, colors_on](cli::Parser& command_parser) mutable {
    // colors_on was captured when the command was added and is handed to SwitchAsItWas, so the
    // lay-out runs under the colour setting of that moment.
    const colors::SwitchAsItWas switch_as_it_was(colors_on);
    add_optional_arguments(command_parser);
    add_connection_arguments(command_parser);
    add_api_arguments(command_parser, api_method_name);
    if (add_authentication_arguments) this->add_authentication_arguments(command_parser);
    // Moves the captured invoker into the parser, which leaves the lambda's copy moved-from after
    // a first run.
    command_parser.set_func(std::move(invoker));
    // The record's own groups come after the four fixed groups.
    catalogue::add_argument_groups(command_parser, *arguments);
  };
  _commands_parser->add_command(catalogue::command_name_of(api_method_name), std::move(help_text),
                                std::move(description), true, std::move(lay_out));
}

cli::ParseResult ParsersManager::parse_args() const {
  const std::vector<std::string>& arguments = argument_list();
  // Skips the first element, the program name. On an empty list the offset is 0, so begin() is
  // never advanced past end().
  const std::vector<std::string> after_program(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
  // parse_or_exit ends the process on help and usage errors, so a return means parsing succeeded.
  return _main_parser.parse_or_exit(after_program);
}

}  // namespace run
