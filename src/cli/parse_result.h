#pragma once
// What parsing a command line yields: one entry per option of the parsers that took part
// (in the order the entries were created), the chosen command's name and its `func`.
#include <any>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/cli/option_settings.h"

namespace cli {

struct ParseResult {
  std::vector<std::pair<std::string, Value>> entries;
  std::any func;        // the chosen command parser's default entry `func`; empty when no command was given
  std::string command;  // the chosen command's name; empty when none

  // The entry of that name, or nullptr when the parsers that took part define no such option.
  const Value* find(std::string_view name) const;
  Value* find(std::string_view name);

  // Sets the entry, keeping its place when it exists already.
  void set(std::string_view name, Value value);
};

struct ParseOutcome {
  bool exited = false;  // help was shown or a usage error met; `result` is then empty
  int exit_status = 0;  // 0 after help, 2 after a usage error
  std::string out;      // what belongs on standard output (the help screen)
  std::string err;      // what belongs on standard error (usage and error line)
  ParseResult result;
};

}  // namespace cli
