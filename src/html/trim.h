#pragma once
#include <string_view>

namespace html {

// True for every character that counts as white space in Unicode text: the ASCII
// controls 0x09-0x0D, U+001C..U+001F, the space, U+0085, the no-break space, U+1680,
// U+2000..U+200A, the line and paragraph separators, U+202F, U+205F and U+3000.
bool is_space(char32_t cp);

// The UTF-8 text without white space at both ends, or at the end only. Bytes that are
// not well-formed UTF-8 are never white space.
std::string_view trim(std::string_view utf8);
std::string_view rtrim(std::string_view utf8);

}  // namespace html
