#pragma once
// Header values arrive as bytes. These turn them into text that always has a JSON form.
#include <string>
#include <string_view>

namespace request {

// Valid UTF-8 is kept as it is. Every byte of a sequence that is not UTF-8 becomes the
// lone surrogate U+DC80 + byte (kept in the three-byte form JSON values use for lone
// surrogates), so the original bytes can always be told back and writing never fails.
std::string header_text(std::string_view bytes);

}  // namespace request
