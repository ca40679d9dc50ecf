/*
 * Turns protocol texts into lower case and strips white space around them, one byte at a time, so
 * bytes outside ASCII pass through unchanged.
 */
#include "demo/text_case.h"

#include <cctype>

namespace vellox::demo {

std::string lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative values.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A text made only of white space ends up empty.
std::string trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

}  // namespace vellox::demo
