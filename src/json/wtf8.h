#pragma once
// Code point access to the texts held in JSON values. They are UTF-8, except that a
// lone surrogate (U+D800..U+DFFF, only ever made by a \u escape) is kept in the same
// three-byte form as its neighbours in the BMP, so that it can be written back as the
// escape it came from.
#include <cstddef>
#include <string>
#include <string_view>

#include "common/utf8_append.h"

namespace json::wtf8 {

constexpr char32_t INVALID = 0xFFFFFFFF;

// Decodes the code point that starts at text[i] and moves i past it. Gives INVALID and
// moves i by one byte when the bytes there do not form a code point.
inline char32_t next_code_point(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  std::size_t length;
  char32_t cp;
  unsigned second_low = 0x80;
  unsigned second_high = 0xBF;
  if (lead < 0xC2 || lead > 0xF4) {
    ++i;
    return INVALID;
  } else if (lead < 0xE0) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead < 0xF0) {
    length = 3;
    cp = lead & 0x0F;
    if (lead == 0xE0) second_low = 0xA0;
  } else {
    length = 4;
    cp = lead & 0x07;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  }
  if (i + length > text.size()) {
    ++i;
    return INVALID;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned c = byte(i + k);
    if (c < (k == 1 ? second_low : 0x80) || c > (k == 1 ? second_high : 0xBF)) {
      ++i;
      return INVALID;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += length;
  return cp;
}

inline bool is_surrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// Like next_code_point, but a byte that starts no code point gives its surrogate escape,
// U+DC80..U+DCFF for the bytes 0x80..0xFF: the character that a decoder with surrogate
// escapes makes of an undecodable byte.
inline char32_t next_code_point_or_escape(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  const char32_t cp = next_code_point(text, i);
  return cp == INVALID ? 0xDC00 + static_cast<unsigned char>(text[start]) : cp;
}

// Appends cp (surrogates included) in its UTF-8 form.
inline void append_code_point(std::string& out, char32_t cp) { vellox::append_utf8(out, cp); }

}  // namespace json::wtf8
