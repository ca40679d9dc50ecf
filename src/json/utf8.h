#pragma once
// Strict UTF-8 checks for JSON texts: exactly what a strict decoder accepts (no encoded
// surrogates, no overlong forms, nothing above U+10FFFF). A leading byte-order mark is
// ordinary text. The decoding itself is the text library's.
#include <cstddef>
#include <string>
#include <string_view>

#include "src/text/utf8.h"

namespace utf8 {

using DecodeFault = vellox::text::DecodeFault;
using vellox::text::code_points;
using vellox::text::find_fault;

// The decoder's message for a fault, e.g.
// "'utf-8' codec can't decode byte 0xff in position 0: invalid start byte".
inline std::string describe(std::string_view bytes, const DecodeFault& fault) {
  return vellox::text::describe_fault(bytes, fault);
}

// Throws vellox::InvalidValueError with the decoder's message unless bytes are valid UTF-8.
void validate_strict(std::string_view bytes);

}  // namespace utf8
