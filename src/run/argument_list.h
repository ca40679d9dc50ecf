#pragma once
// The process's argument list, program name first. The start-up sequence appends to it in
// place (help for an empty command line, configured defaults) before it is parsed.
#include <string>
#include <string_view>
#include <vector>

namespace run {

std::vector<std::string>& argument_list();

// An option name in its command-line spelling: "-" and the name for one character,
// "--" and the name otherwise.
std::string generate_argument(std::string_view name);

}  // namespace run
