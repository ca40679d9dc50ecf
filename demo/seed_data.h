#pragma once
// The demo data set (seed_data.json), built into the program.
#include <string_view>

namespace vellox::demo {

std::string_view seed_document();

}  // namespace vellox::demo
