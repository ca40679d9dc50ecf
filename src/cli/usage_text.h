#pragma once
// Pieces of the usage line: tidying the brackets around option parts, cutting the line
// into the parts that may not be broken ("[--tags [TAGS ...]]" stays whole), and filling
// those parts into lines.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli::usage_text {

// Drops the space after an opening and before a closing bracket, empty bracket pairs, and
// parentheses around text that holds no "|"; strips white space at both ends.
std::string tidy_brackets(std::string_view text);

// Parts: a bracketed or parenthesized group that ends before white space or the end of the
// text (its closing brackets included), else a run of non-space characters.
std::vector<std::string> split_parts(std::string_view text);

// Fills parts, separated by one space, into lines of at most `width` code points; every line
// starts with `indent`. With `prefix_length`, the first line is counted as following a prefix
// of that length and is given without the indent.
std::vector<std::string> fill_lines(const std::vector<std::string>& parts, const std::string& indent, long width,
                                    std::optional<long> prefix_length = std::nullopt);

}  // namespace cli::usage_text
