#pragma once
// Strict UTF-8: exactly what a strict decoder accepts (no encoded surrogates, no
// overlong forms, nothing above U+10FFFF). A leading byte-order mark is ordinary text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace utf8 {

// Where and why a byte sequence is not valid UTF-8: the bad sequence covers the
// bytes [start, end), and reason is "invalid start byte", "invalid continuation
// byte" or "unexpected end of data".
struct DecodeFault {
  std::size_t start;
  std::size_t end;
  const char* reason;
};

// The first fault in bytes, or nothing when they are valid UTF-8. Reads the input
// in place, ASCII runs eight bytes at a time.
std::optional<DecodeFault> find_fault(std::string_view bytes);

// The decoder's message for a fault, e.g.
// "'utf-8' codec can't decode byte 0xff in position 0: invalid start byte".
std::string describe(std::string_view bytes, const DecodeFault& fault);

// Throws vellox::InvalidValueError with the decoder's message unless bytes are valid UTF-8.
void validate_strict(std::string_view bytes);

// Number of code points of valid UTF-8 (continuation bytes are not counted).
std::size_t code_points(std::string_view utf8);

}  // namespace utf8
