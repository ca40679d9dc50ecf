#pragma once
// The bash completion script: command names before a command, then that command's options,
// the allowed values of an option that has them and file names for the value of any other.
#include <string>

#include "tools/command_reference.h"

namespace tools {

std::string bash_completion_script(const CommandReference& reference);

}  // namespace tools
