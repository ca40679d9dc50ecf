#pragma once
// Classes of code points and lower-casing, exactly as Python answers them (str.isprintable,
// str.isspace, the regular expressions' \w, str.lower), read from one generated table.
#include <string>
#include <string_view>

namespace vellox::text {

bool is_printable(char32_t c);
bool is_space(char32_t c);
bool is_word(char32_t c);    // letters, digits and the underscore (\w)
bool is_letter(char32_t c);  // a word character that is not a decimal digit ([^\d\W])

// Lower case as str.lower gives it, one-to-many mappings and the final sigma included.
std::u32string lower(std::u32string_view text);
// The same over valid UTF-8.
std::string lower(std::string_view utf8);

}  // namespace vellox::text
