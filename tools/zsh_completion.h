#pragma once
// The zsh completion script (a #compdef function): command names with their help lines
// before a command, then that command's options, the allowed values of an option that has
// them and file names for the value of any other.
#include <string>

#include "tools/command_reference.h"

namespace tools {

std::string zsh_completion_script(const CommandReference& reference);

}  // namespace tools
