#pragma once
// The number of columns that help screens are laid out for: the COLUMNS environment
// variable when it holds a positive whole number, else the width of the terminal on
// standard output, else 80.
#include <optional>
#include <string_view>

namespace cli {

int terminal_columns();

// The positive whole number in an environment value (white space around it, a sign and
// underscores between digits allowed), or nothing.
std::optional<int> parse_columns(std::string_view text);

// The columns of the terminal on `fd`, or 80 when it is no terminal or reports no width.
int columns_of_terminal(int fd);

}  // namespace cli
