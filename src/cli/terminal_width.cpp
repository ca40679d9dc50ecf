/*
 * Decides the width for help layout. The COLUMNS environment variable is parsed strictly, and any
 * value it rejects falls through to the window size of standard output, and then to 80.
 */
#include "src/cli/terminal_width.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

namespace cli {

namespace {

constexpr int kFallbackColumns = 80;
constexpr long long kLargestColumns = 1'000'000;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

// Leading and trailing white space and one sign are dropped first. Each underscore must follow a
// digit, so "1_000" gives 1000, while "_1", "1__0" and a trailing "1_" are refused. A minus sign,
// zero, or an empty text give nothing.
std::optional<int> parse_columns(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  long long value = 0;
  bool previous_digit = false;
  for (const char c : text) {
    if (c == '_') {
      if (!previous_digit) return std::nullopt;
      previous_digit = false;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    previous_digit = true;
    value = value * 10 + (c - '0');
    // Clamping after each digit keeps a long string of digits from overflowing, and 1,000,000
    // still fits in an int.
    if (value > kLargestColumns) value = kLargestColumns;
  }
  if (!previous_digit || negative || value <= 0) return std::nullopt;
  return static_cast<int>(value);
}

int columns_of_terminal(int fd) {
  winsize size{};
  // ioctl fails when fd is not a terminal, and a width of 0 means the terminal reports none; both
  // fall back to 80.
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return kFallbackColumns;
  return size.ws_col;
}

int terminal_columns() {
  if (const char* columns = std::getenv("COLUMNS")) {
    if (const std::optional<int> value = parse_columns(columns)) return *value;
  }
  return columns_of_terminal(STDOUT_FILENO);
}

}  // namespace cli
