/*
 * Copies a pattern while swapping "{name}" places for field values, scanning from left to right.
 */
#include "src/request/template_fill.h"

namespace request {

std::string fill_template(std::string_view pattern, const TemplateFields& fields) {
  std::string out;
  out.reserve(pattern.size());
  std::size_t pos = 0;
  while (pos < pattern.size()) {
    const auto open = pattern.find('{', pos);
    if (open == std::string_view::npos) break;
    const auto close = pattern.find('}', open + 1);
    // An unmatched "{" ends the scan; the rest, brace included, is copied unchanged by the final
    // append.
    if (close == std::string_view::npos) break;
    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    out.append(pattern.substr(pos, open - pos));
    bool replaced = false;
    for (const auto& [field, value] : fields) {
      if (field == name) {
        out.append(value);
        replaced = true;
        break;
      }
    }
    // An unknown name keeps its braces: "{x}" with no field x stays "{x}".
    if (!replaced) out.append(pattern.substr(open, close - open + 1));
    pos = close + 1;
  }
  out.append(pattern.substr(pos));
  return out;
}

}  // namespace request
