/*
 * Decodes and checks UTF-8 by lead-byte shapes. shape_of gives each lead byte's sequence length
 * and the allowed range of its second byte, and decode_at and find_fault both use it, so they
 * accept the same sequences. Lossless decoding maps each byte that starts no sequence to
 * U+DC80..U+DCFF, and encode_lossless maps those back. find_fault skips ASCII eight bytes at a
 * time. describe_fault formats the fault it returns in the strict decoder's wording.
 */
#include "src/text/utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace vellox::text {

namespace {

// The top bit of each of eight bytes. A word ANDed with it is zero only when all eight bytes are
// ASCII.
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// Index of the first byte at or after i that is not ASCII, or the size.
std::size_t skip_ascii(std::string_view bytes, std::size_t i) {
  const char* data = bytes.data();
  const std::size_t size = bytes.size();
  while (i + 8 <= size) {
    std::uint64_t word;
    // memcpy reads eight bytes at any alignment.
    std::memcpy(&word, data + i, 8);
    if (word & kHighBits) break;
    i += 8;
  }
  while (i < size && static_cast<unsigned char>(data[i]) < 0x80) ++i;
  return i;
}

// The length of the sequence a lead byte opens and the range its second byte must lie
// in; false for a byte that opens none.
struct Shape {
  std::size_t length;
  unsigned second_low;
  unsigned second_high;
};

bool shape_of(unsigned lead, Form form, Shape& shape) {
  // By default every continuation byte, 0x80..0xBF, is allowed as the second byte.
  shape = {0, 0x80, 0xBF};
  // 0x80..0xBF are continuation bytes, C0 and C1 could only start overlong two-byte forms, and
  // F5..FF would exceed U+10FFFF.
  if (lead < 0xC2 || lead > 0xF4) return false;
  if (lead < 0xE0) {
    shape.length = 2;
  } else if (lead < 0xF0) {
    shape.length = 3;
    // E0 80 80 would be an overlong U+0000. A second byte of at least A0 forces a value of at
    // least U+0800.
    if (lead == 0xE0) shape.second_low = 0xA0;                           // overlong below U+0800
    // ED A0..BF would encode U+D800..U+DFFF. Strict form stops at 9F, and wtf8 keeps the whole
    // range.
    if (lead == 0xED && form == Form::strict) shape.second_high = 0x9F;  // surrogates
  } else {
    shape.length = 4;
    if (lead == 0xF0) shape.second_low = 0x90;   // overlong below U+10000
    if (lead == 0xF4) shape.second_high = 0x8F;  // above U+10FFFF
  }
  return true;
}

}  // namespace

CodePoint decode_at(std::string_view text, std::size_t pos, Form form) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(text[k])); };
  const unsigned lead = byte(pos);
  if (lead < 0x80) return {lead, 1};
  Shape shape;
  // A sequence cut short by the end of text is refused like a malformed one.
  if (!shape_of(lead, form, shape) || pos + shape.length > text.size()) return {0, 0};
  // Keeps the lead's payload bits: 0x7F >> 2 = 0x1F, >> 3 = 0x0F, >> 4 = 0x07. For C3 A9: 0xC3 &
  // 0x1F = 3, then (3 << 6) | 0x29 = 0xE9.
  char32_t value = lead & (0x7F >> shape.length);
  for (std::size_t k = 1; k < shape.length; ++k) {
    const unsigned c = byte(pos + k);
    // Only the second byte has a narrowed range; later bytes take any continuation byte.
    const unsigned low = k == 1 ? shape.second_low : 0x80;
    const unsigned high = k == 1 ? shape.second_high : 0xBF;
    if (c < low || c > high) return {0, 0};
    value = (value << 6) | (c & 0x3F);
  }
  return {value, shape.length};
}

CodePoint decode_before(std::string_view text, std::size_t end, Form form) {
  // Needs end > 0. Steps back over at most three continuation bytes to the nearest possible lead.
  std::size_t start = end - 1;
  while (start > 0 && end - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  const CodePoint found = decode_at(text, start, form);
  // The decoded sequence must end exactly at end. For "a E2 82 AC" with end 3, start reaches 1 and
  // decodes three bytes ending at 4, so nothing is returned.
  if (found.size == 0 || start + found.size != end) return {0, 0};
  return found;
}

char32_t next_lossless(std::string_view text, std::size_t& pos, Form form) {
  const CodePoint found = decode_at(text, pos, form);
  // ASCII always decodes, so the escaped byte is at least 0x80 and the result lies in
  // U+DC80..U+DCFF. Only one byte is consumed, so the next byte is tried as a start.
  if (found.size == 0) return kEscapedByteBase + static_cast<unsigned char>(text[pos++]);
  pos += found.size;
  return found.value;
}

std::u32string decode_lossless(std::string_view bytes, Form form) {
  std::u32string out;
  // At most one code point per byte.
  out.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) out.push_back(next_lossless(bytes, pos, form));
  return out;
}

std::string encode_lossless(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : text) {
    // Only U+DC80..U+DCFF turn back into single bytes. U+DC00..U+DC7F and other surrogates fall
    // through to their three-byte form.
    if (c >= kEscapedByteBase + 0x80 && c <= kEscapedByteBase + 0xFF) {
      out.push_back(static_cast<char>(c - kEscapedByteBase));
    } else {
      append_utf8(out, c);
    }
  }
  return out;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Steps the same way as next_lossless in strict form without building the text. A byte that starts
// no sequence counts as one code point.
std::size_t lossless_length(std::string_view bytes) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (static_cast<unsigned char>(bytes[pos]) < 0x80) {
      ++pos;
    } else {
      const CodePoint found = decode_at(bytes, pos);
      pos += found.size == 0 ? 1 : found.size;
    }
    ++count;
  }
  return count;
}

// Counts every byte that is not a continuation byte, which equals the code point count only for
// valid UTF-8.
std::size_t code_points(std::string_view utf8) {
  std::size_t count = 0;
  for (const char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::optional<DecodeFault> find_fault(std::string_view bytes) {
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (true) {
    i = skip_ascii(bytes, i);
    if (i >= size) return std::nullopt;
    Shape shape;
    if (!shape_of(static_cast<unsigned char>(bytes[i]), Form::strict, shape)) {
      // A bad start byte is a one-byte fault.
      return DecodeFault{i, i + 1, "invalid start byte"};
    }
    for (std::size_t k = 1; k < shape.length; ++k) {
      // The fault covers the bytes present. A lone F0 gives [0, 1), a one-byte message.
      if (i + k >= size) return DecodeFault{i, i + k, "unexpected end of data"};
      const unsigned c = static_cast<unsigned char>(bytes[i + k]);
      const unsigned low = k == 1 ? shape.second_low : 0x80;
      const unsigned high = k == 1 ? shape.second_high : 0xBF;
      // The fault covers the lead and its good continuations but not the bad byte. For ED A0 80 in
      // strict form, k is 1, so the fault is [0, 1) at the lead alone.
      if (c < low || c > high) return DecodeFault{i, i + k, "invalid continuation byte"};
    }
    i += shape.length;
  }
}

std::string describe_fault(std::string_view bytes, const DecodeFault& fault) {
  char text[128];
  // A one-byte fault names the byte's value. A longer fault names its inclusive range, hence end -
  // 1.
  if (fault.end - fault.start == 1) {
    std::snprintf(text, sizeof text, "'utf-8' codec can't decode byte 0x%02x in position %zu: %s",
                  static_cast<unsigned>(static_cast<unsigned char>(bytes[fault.start])), fault.start, fault.reason);
  } else {
    std::snprintf(text, sizeof text, "'utf-8' codec can't decode bytes in position %zu-%zu: %s", fault.start,
                  fault.end - 1, fault.reason);
  }
  return text;
}

}  // namespace vellox::text
