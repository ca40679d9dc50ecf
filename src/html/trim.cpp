/*
 * Strips Unicode white space from UTF-8 text by walking whole characters inward from one end or
 * both. trim skips leading white space and hands the rest to rtrim, which walks backward; both
 * return views into the caller's text, never copies.
 */
#include "src/html/trim.h"

#include "src/text/code_point_class.h"
#include "src/text/utf8.h"

namespace html {

bool is_space(char32_t cp) { return vellox::text::is_space(cp); }

std::string_view rtrim(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    const vellox::text::CodePoint found = vellox::text::decode_before(text, end);
    // A size of zero marks bytes that do not form a character, so the scan stops there and
    // malformed bytes are never stripped.
    if (found.size == 0 || !is_space(found.value)) break;
    end -= found.size;
  }
  return text.substr(0, end);
}

std::string_view trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    const vellox::text::CodePoint found = vellox::text::decode_at(text, begin);
    if (found.size == 0 || !is_space(found.value)) break;
    begin += found.size;
  }
  // Trimming the front first means rtrim cannot walk back into the part already removed.
  return rtrim(text.substr(begin));
}

}  // namespace html
