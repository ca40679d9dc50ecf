#pragma once
// Text helpers for the INI reader. Texts are UTF-8; white space, letter case and
// printability follow Unicode, so that keys and values are read the same way whatever
// script they are written in.
#include <cstddef>
#include <string>
#include <string_view>

namespace ini::text {

// Throws ini::Error naming the first byte that is not valid UTF-8.
void check_utf8(std::string_view bytes);

// Decodes the code point at `pos` of valid UTF-8 and moves `pos` past it.
char32_t next_code_point(std::string_view text, std::size_t& pos);
void append_code_point(std::string& out, char32_t code);

bool is_space(char32_t code);
bool is_printable(char32_t code);

std::string_view strip(std::string_view text);
std::string_view rstrip(std::string_view text);

// Number of white-space code points before the first other one (0 for a blank text).
std::size_t indent_width(std::string_view text);

// Unicode lower case, as keys are compared.
std::string to_lower(std::string_view text);

// The text between quotes, with backslash escapes for quotes, backslashes and
// characters that cannot be printed: the way the reader's messages show texts.
std::string quoted(std::string_view text);

}  // namespace ini::text
