#pragma once
// The command-line frame: the main parser with its "Optional Arguments" group and its list
// of API commands, to which one command parser per operation is added.
#include <string>
#include <string_view>

#include "src/cli/parser.h"
#include "src/run/command_invoker.h"

namespace catalogue {
struct ArgumentsRecord;
}  // namespace catalogue

namespace run {

class ParsersManager {
 public:
  ParsersManager();
  ParsersManager(const ParsersManager&) = delete;
  ParsersManager& operator=(const ParsersManager&) = delete;

  // Gives `parent_parser` the "Optional Arguments" group: -c/--color and -h/--help.
  void add_optional_arguments(cli::Parser& parent_parser);

  // Gives `parent_parser` the "Connection Arguments" group: --host, --skip_ssl_verification
  // and --request_timeout.
  void add_connection_arguments(cli::Parser& parent_parser);

  // Gives `parent_parser` the "API Arguments" group: --api_version and --media_type, whose
  // help names the operation's default media type.
  void add_api_arguments(cli::Parser& parent_parser, std::string_view api_method_name);

  // Gives `parent_parser` the "Authentication Arguments" group: --access_token.
  void add_authentication_arguments(cli::Parser& parent_parser);

  // Adds the command of one operation (`api_method_name` with its suffix) with its help
  // line, description, option groups and its invoker as the default entry `func`. The
  // groups are laid out when the command is first looked up, so `api_method_name` and
  // `arguments_dict` must live as long as this manager (the walk passes the generated
  // operation name and the record that the command's invoker holds).
  void add_command(std::string_view api_method_name, const catalogue::ArgumentsRecord& arguments_dict,
                   std::string help_text, std::string description, Invoker invoker,
                   bool add_authentication_arguments = true);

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
