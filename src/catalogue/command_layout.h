#pragma once
// The layout of one command: its name and the option groups of the catalogue (connection,
// API, authentication, query and body arguments), each title coloured when the switch is on.
#include <string>
#include <string_view>

#include "src/catalogue/arguments_record.h"
#include "src/cli/parser.h"

namespace catalogue {

// The "Connection Arguments" group: --host, --skip_ssl_verification and --request_timeout.
void add_connection_arguments(cli::Parser& parent_parser);

// The "API Arguments" group: --api_version and --media_type, whose help names the
// operation's default media type.
void add_api_arguments(cli::Parser& parent_parser, std::string_view api_method_name);

// The "Authentication Arguments" group: --access_token.
void add_authentication_arguments(cli::Parser& parent_parser);

// The command's name: the operation name with every FUNCTION_NAME_POSTFIX removed.
std::string command_name_of(std::string_view api_method_name);

// The "Query Arguments" and "Body Arguments" groups of the arguments record, each only when
// it has options: one option per argument, in list order, with no default.
void add_argument_groups(cli::Parser& command_parser, const ArgumentsRecord& arguments_dict);

}  // namespace catalogue
