#pragma once
// Code-point level text helpers for the help formatter and the parser's messages.
// Widths are counted in code points, never in bytes. Bytes that are not valid UTF-8 are
// carried through as the code points U+DC80..U+DCFF and turned back into the same bytes.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "src/text/code_point_class.h"
#include "src/text/utf8.h"

namespace cli::text {

using vellox::text::is_letter;  // a word character that is not a decimal digit
using vellox::text::is_printable;
using vellox::text::is_space;  // white space as str.isspace (tab, line feed, no-break space...)
using vellox::text::is_word;   // letters, digits and the underscore

inline std::u32string decode(std::string_view utf8) { return vellox::text::decode_lossless(utf8); }
inline std::string encode(std::u32string_view text) { return vellox::text::encode_lossless(text); }

// Number of code points; every byte of an invalid sequence counts as one.
inline std::size_t length(std::string_view utf8) { return vellox::text::lossless_length(utf8); }

// Removes Unicode white space from both ends.
std::u32string_view strip(std::u32string_view text);
std::string strip(std::string_view utf8);

// Splits at every line boundary (line feed, carriage return, CR LF, vertical tab, form feed,
// the separators 0x1C-0x1E, next line, line and paragraph separators).
std::vector<std::string> split_lines(std::string_view utf8, bool keep_ends);

// Collapses every run of ASCII white space into one space and strips the ends.
std::string normalize_space(std::string_view utf8);

// ASCII upper case; other characters unchanged.
std::string upper(std::string_view text);

}  // namespace cli::text
