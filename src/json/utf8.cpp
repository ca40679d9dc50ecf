#include "json/utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/failures.h"

namespace utf8 {

namespace {

constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;

// Index of the first byte at or after i that is not ASCII, or the size.
std::size_t skip_ascii(std::string_view bytes, std::size_t i) {
  const char* data = bytes.data();
  const std::size_t size = bytes.size();
  while (i + 8 <= size) {
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    if (word & HIGH_BITS) break;
    i += 8;
  }
  while (i < size && static_cast<unsigned char>(data[i]) < 0x80) ++i;
  return i;
}

}  // namespace

std::optional<DecodeFault> find_fault(std::string_view bytes) {
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (true) {
    i = skip_ascii(bytes, i);
    if (i >= size) return std::nullopt;
    const unsigned lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length;
    unsigned second_low = 0x80;
    unsigned second_high = 0xBF;
    if (lead < 0xC2 || lead > 0xF4) {
      return DecodeFault{i, i + 1, "invalid start byte"};
    } else if (lead < 0xE0) {
      length = 2;
    } else if (lead < 0xF0) {
      length = 3;
      if (lead == 0xE0) second_low = 0xA0;       // overlong below U+0800
      if (lead == 0xED) second_high = 0x9F;      // U+D800..U+DFFF are not characters
    } else {
      length = 4;
      if (lead == 0xF0) second_low = 0x90;       // overlong below U+10000
      if (lead == 0xF4) second_high = 0x8F;      // above U+10FFFF
    }
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k >= size) return DecodeFault{i, i + k, "unexpected end of data"};
      const unsigned c = static_cast<unsigned char>(bytes[i + k]);
      const unsigned low = k == 1 ? second_low : 0x80;
      const unsigned high = k == 1 ? second_high : 0xBF;
      if (c < low || c > high) return DecodeFault{i, i + k, "invalid continuation byte"};
    }
    i += length;
  }
}

std::string describe(std::string_view bytes, const DecodeFault& fault) {
  char text[128];
  if (fault.end - fault.start == 1) {
    std::snprintf(text, sizeof text, "'utf-8' codec can't decode byte 0x%02x in position %zu: %s",
                  static_cast<unsigned>(static_cast<unsigned char>(bytes[fault.start])), fault.start,
                  fault.reason);
  } else {
    std::snprintf(text, sizeof text, "'utf-8' codec can't decode bytes in position %zu-%zu: %s", fault.start,
                  fault.end - 1, fault.reason);
  }
  return text;
}

void validate_strict(std::string_view bytes) {
  if (auto fault = find_fault(bytes)) throw vellox::InvalidValueError(describe(bytes, *fault));
}

std::size_t code_points(std::string_view utf8) {
  std::size_t count = 0;
  for (char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace utf8
