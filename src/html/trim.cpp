#include "html/trim.h"

#include "html/utf8.h"

namespace html {

bool is_space(char32_t cp) {
  if (cp < 0x80) return (cp >= 0x09 && cp <= 0x0D) || (cp >= 0x1C && cp <= 0x20);
  switch (cp) {
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

namespace {

std::size_t space_run_at_end(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0) {
    std::size_t length = 0;
    char32_t cp = static_cast<unsigned char>(text[end - 1]) < 0x80
                      ? static_cast<unsigned char>(text[end - 1])
                      : utf8::decode_before(text, end, length);
    if (cp == utf8::kInvalid || !is_space(cp)) break;
    end -= cp < 0x80 ? 1 : length;
  }
  return end;
}

}  // namespace

std::string_view rtrim(std::string_view text) { return text.substr(0, space_run_at_end(text)); }

std::string_view trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t length = 0;
    char32_t cp = utf8::decode(text, begin, length);
    if (cp == utf8::kInvalid || !is_space(cp)) break;
    begin += length;
  }
  return rtrim(text.substr(begin));
}

}  // namespace html
