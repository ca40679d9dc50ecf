/*
 * Scans the text left to right, copying the literal runs and replacing each placeholder with its
 * value from the lookup. A malformed use of "%" or an unknown name abandons the expansion and
 * returns the original text unchanged.
 */
#include "src/cli/help_placeholders.h"

namespace cli {

std::string expand_placeholders(const std::string& text, const PlaceholderLookup& lookup) {
  if (text.find('%') == std::string::npos) return text;
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t percent = text.find('%', pos);
    if (percent == std::string::npos) {
      out.append(text, pos, std::string::npos);
      break;
    }
    out.append(text, pos, percent - pos);
    if (percent + 1 < text.size() && text[percent + 1] == '%') {
      out.push_back('%');
      pos = percent + 2;
      continue;
    }
    // A lone "%", as in "50% off", makes the whole text come back as written.
    if (percent + 1 >= text.size() || text[percent + 1] != '(') return text;
    const std::size_t close = text.find(')', percent + 2);
    // The closing parenthesis must be followed by a conversion letter, so "%(x)" at the end fails.
    if (close == std::string::npos || close + 1 >= text.size()) return text;
    const char conversion = text[close + 1];
    if (conversion != 's' && conversion != 'r') return text;
    const std::optional<std::string> value =
        lookup(std::string_view(text).substr(percent + 2, close - percent - 2), conversion == 'r');
    if (!value) return text;
    out += *value;
    pos = close + 2;
  }
  return out;
}

}  // namespace cli
