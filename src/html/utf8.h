#pragma once
// Small UTF-8 helpers shared by the decoder and the trimming functions.
#include <cstddef>
#include <string>
#include <string_view>

#include "common/utf8_append.h"

namespace html::utf8 {

inline constexpr char32_t kInvalid = 0xFFFFFFFF;

// Appends the UTF-8 form of a code point (which must be at most U+10FFFF).
inline void append(std::string& out, char32_t cp) { vellox::append_utf8(out, cp); }

// Decodes the character that begins at pos. Sets length to the bytes it takes, and gives
// kInvalid (length 1) for a byte that does not begin a well-formed sequence.
inline char32_t decode(std::string_view text, std::size_t pos, std::size_t& length) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(pos);
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t need;
  char32_t cp;
  char32_t minimum;
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return kInvalid;
  }
  if (pos + need >= text.size()) return kInvalid;
  for (std::size_t i = 1; i <= need; ++i) {
    unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return kInvalid;
    cp = (cp << 6) | (next & 0x3F);
  }
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kInvalid;
  length = need + 1;
  return cp;
}

// Decodes the character that ends at end (exclusive); kInvalid when the bytes before end
// do not form one well-formed character. Sets length as decode() does.
inline char32_t decode_before(std::string_view text, std::size_t end, std::size_t& length) {
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  char32_t cp = decode(text, start, length);
  if (cp == kInvalid || start + length != end) {
    length = 1;
    return kInvalid;
  }
  return cp;
}

}  // namespace html::utf8
