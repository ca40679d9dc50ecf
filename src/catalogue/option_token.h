#pragma once
// The command-line spelling of an option name.
#include <string>
#include <string_view>

namespace catalogue {

// "-" and the name for one character, "--" and the name otherwise.
std::string generate_argument(std::string_view name);

}  // namespace catalogue
