#pragma once
// The command-line frame: the main parser with its "Optional Arguments" group and its list
// of API commands, to which one command parser per operation is added.
#include <string>
#include <string_view>

#include "cli/parser.h"

namespace run {

class ParsersManager {
 public:
  ParsersManager();
  ParsersManager(const ParsersManager&) = delete;
  ParsersManager& operator=(const ParsersManager&) = delete;

  // Gives `parent_parser` the "Optional Arguments" group: -c/--color and -h/--help.
  void add_optional_arguments(cli::Parser& parent_parser);

  // Parses the argument list (after the program name); help and usage errors end the
  // process inside.
  cli::ParseResult parse_args() const;

  const cli::Parser& main_parser() const { return _main_parser; }
  cli::Parser& main_parser() { return _main_parser; }
  cli::Commands& commands_parser() { return *_commands_parser; }

 private:
  cli::Parser _main_parser;
  cli::Commands* _commands_parser = nullptr;
};

}  // namespace run
