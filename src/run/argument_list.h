#pragma once
// The process's argument list, program name first. The start-up sequence appends to it in
// place (help for an empty command line, configured defaults) before it is parsed.
#include <string>
#include <string_view>
#include <vector>

#include "src/catalogue/option_token.h"

namespace run {

std::vector<std::string>& argument_list();

// The option token of the command layout, also used by the frame and the configuration.
using catalogue::generate_argument;

}  // namespace run
