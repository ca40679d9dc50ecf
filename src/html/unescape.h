#pragma once
#include <string>
#include <string_view>

namespace html {

// Decodes the HTML character references in a UTF-8 text the way HTML5 decodes them in
// text content: named references from the full HTML5 table (the legacy names also
// without their semicolon, taking the longest known name at the start of a longer
// word), decimal and hexadecimal references with or without the semicolon, with the
// standard's replacements for numbers that are not allowed (0x80-0x9F from the
// Windows-1252 table, 0 and surrogates and numbers beyond U+10FFFF as U+FFFD, other
// forbidden code points dropped). Everything that is no reference stays as written.
// A text without "&" comes back as it is, at the cost of one scan and one copy.
std::string unescape(std::string_view utf8);

}  // namespace html
