#include "tools/fish_completion.h"

#include "tools/shell_quoting.h"

namespace tools {

namespace {

// The switches that name one token: "-s c" for "-c", "-l color" for "--color", "-o x" for
// any other single-dash token.
std::string token_switch(const std::string& token) {
  if (token.size() == 2 && token[0] == '-' && token[1] != '-') return "-s " + fish_quoted(token.substr(1));
  if (token.rfind("--", 0) == 0) return "-l " + fish_quoted(token.substr(2));
  return "-o " + fish_quoted(token.substr(1));
}

std::string option_line(const std::string& program, const std::string& condition, const OptionEntry& option) {
  std::string line = "complete -c " + fish_quoted(program) + " -n " + fish_quoted(condition);
  for (const std::string& token : option.tokens) line += " " + token_switch(token);
  if (option.takes_value) {
    if (option.choices.empty()) {
      line += " -r -F";
    } else {
      // The value list is itself fish code: each value quoted inside the quoted list.
      line += " -x -a " + fish_quoted(quoted_words(option.choices, fish_quoted));
    }
  }
  const std::string help = one_line(option.help);
  if (!help.empty()) line += " -d " + fish_quoted(help);
  return line + "\n";
}

}  // namespace

std::string fish_completion_script(const CommandReference& reference) {
  const std::string program = fish_quoted(reference.program);
  std::string out;
  out += "# fish completion for " + one_line(reference.program) + ", made from its command set.\n\n";
  out += "complete -c " + program + " -e\n";
  out += "complete -c " + program + " -f\n";
  const std::string before_command = "__fish_use_subcommand";
  for (const GroupEntry& group : reference.groups) {
    for (const OptionEntry& option : group.options) out += option_line(reference.program, before_command, option);
  }
  for (const CommandEntry& command : reference.commands) {
    out += "complete -c " + program + " -n " + fish_quoted(before_command) + " -a " +
           fish_quoted(fish_quoted(command.name));
    const std::string help = one_line(command.help);
    if (!help.empty()) out += " -d " + fish_quoted(help);
    out += "\n";
  }
  for (const CommandEntry& command : reference.commands) {
    out += "\n";
    const std::string condition = "__fish_seen_subcommand_from " + fish_quoted(command.name);
    for (const GroupEntry& group : command.groups) {
      for (const OptionEntry& option : group.options) out += option_line(reference.program, condition, option);
    }
  }
  return out;
}

}  // namespace tools
