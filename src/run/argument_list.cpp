/*
 * Gives every caller the same argument vector, created on first use, so changes made in place are
 * seen by everyone.
 */
#include "src/run/argument_list.h"

namespace run {

std::vector<std::string>& argument_list() {
  static std::vector<std::string> arguments;
  return arguments;
}

}  // namespace run
