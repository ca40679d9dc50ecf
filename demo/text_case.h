#pragma once
// ASCII letter case and white space of protocol texts: header names, media types, the
// Authorization scheme and search words.
#include <string>
#include <string_view>

namespace vellox::demo {

// The text with A-Z turned into a-z.
std::string lower(std::string_view text);

// The text without leading and trailing ASCII white space.
std::string trim(std::string_view text);

}  // namespace vellox::demo
