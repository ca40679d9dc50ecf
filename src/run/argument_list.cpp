#include "run/argument_list.h"

namespace run {

std::vector<std::string>& argument_list() {
  static std::vector<std::string> arguments;
  return arguments;
}

std::string generate_argument(std::string_view name) {
  std::string token(name.size() == 1 ? "-" : "--");
  token += name;
  return token;
}

}  // namespace run
