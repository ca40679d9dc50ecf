#pragma once
// The fish completion script: command names with their help lines before a command, then
// that command's options with their help, the allowed values of an option that has them
// and file names for the value of any other.
#include <string>

#include "tools/command_reference.h"

namespace tools {

std::string fish_completion_script(const CommandReference& reference);

}  // namespace tools
