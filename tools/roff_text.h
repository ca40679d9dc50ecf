#pragma once
// Texts written into a manual page: every roff special is escaped, so a text taken from the
// command set is printed as it reads and never taken for a request or an escape.
#include <string>
#include <string_view>

namespace tools {

// The text for use inside a line: "\" as "\e", "-" as "\-", every character beyond ASCII as
// "\[uXXXX]" (a byte that is not UTF-8 as U+FFFD), control characters as spaces.
std::string roff_escaped(std::string_view text);

// One input line of running text: escaped, and preceded by "\&" when it would begin with
// "." or "'", which would make it a request.
std::string roff_line(std::string_view text);

// A text of several lines, line breaks kept: each line escaped, a line break as ".br", blank
// lines as one ".PP" between paragraphs; white space around a line dropped. Ends with a line
// feed unless empty.
std::string roff_lines(std::string_view text);

}  // namespace tools
