#pragma once
// The program's command set as plain data, for the files made from it at build time (the
// shell completions and the manual page): every command with its help line, description and
// option groups in the order its help screen shows them, and the allowed values of the
// options whose schema restricts them.
#include <string>
#include <vector>

namespace tools {

struct OptionEntry {
  std::vector<std::string> tokens;  // "-c", "--color"
  std::string placeholder;          // what the help screen writes after a token: "HOST"; empty for a flag
  std::string help;                 // as the help screen shows it, placeholders expanded
  bool takes_value = false;
  bool zero_or_more = false;
  bool required = false;
  std::vector<std::string> choices;  // empty when any value goes
};

struct GroupEntry {
  std::string title;
  std::vector<OptionEntry> options;
};

struct CommandEntry {
  std::string name;
  std::string help;         // the one-line help of the main help screen
  std::string description;  // the command's help screen description, line breaks kept
  std::vector<GroupEntry> groups;
};

struct CommandReference {
  std::string program;
  std::string description;             // the main help screen's description
  std::vector<GroupEntry> groups;      // the main parser's own option groups
  std::string commands_title;          // "API commands"
  std::vector<CommandEntry> commands;  // in the order of the main help screen
};

// Builds the command set the way the program does at every start and reads it back from
// the parsers. Colours must be off.
CommandReference build_command_reference();

}  // namespace tools
