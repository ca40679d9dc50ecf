#pragma once
// Checks that every operation gives a command whose option names are all distinct.
#include "codegen/api_model.h"

namespace vellox::codegen {

// The options every command has, whatever its operation.
inline constexpr const char* FIXED_OPTION_NAMES[] = {"host",
                                                     "skip_ssl_verification",
                                                     "request_timeout",
                                                     "api_version",
                                                     "media_type",
                                                     "access_token",
                                                     "color",
                                                     "help",
                                                     "c",
                                                     "h"};

// Throws SchemaError when two options of the operation's command would share a name:
// a path or query parameter, a body option (a root field's name, or for a field of a
// nested model the name of the field holding that model, "__" and the field's name) or
// a fixed option. Also refuses a fixed option's name or a paging parameter's name used
// for a body field at any depth, two nested models held through fields of one name, and
// a body model that contains itself.
void check_command_options(const Api& api, const Operation& operation);

// Throws SchemaError when two operations, of one service or of two, give the same command
// name: a command's layout is only made when the command is used, so the program itself
// could not tell.
void check_command_names(const Api& api);

}  // namespace vellox::codegen
