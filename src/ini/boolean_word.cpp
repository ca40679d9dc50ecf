/*
 * Reads a configuration word as a boolean by comparing its lower-case form with eight fixed
 * spellings; any other word, empty included, gives nothing.
 */
#include <array>

#include "src/ini/document.h"
#include "src/ini/unicode_text.h"

namespace ini {

std::optional<bool> parse_boolean(std::string_view word) {
  static constexpr std::array<std::pair<std::string_view, bool>, 8> kWords = {{
      {"1", true},
      {"yes", true},
      {"true", true},
      {"on", true},
      {"0", false},
      {"no", false},
      {"false", false},
      {"off", false},
  }};
  // Lower-casing first lets "YES", "On" and "FALSE" match; surrounding spaces are not removed, so
  // " yes" is refused.
  const std::string lowered = text::to_lower(word);
  for (const auto& [spelling, meaning] : kWords) {
    if (lowered == spelling) return meaning;
  }
  return std::nullopt;
}

}  // namespace ini
