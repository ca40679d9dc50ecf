/*
 * Tests how the terminal width is found: parse_columns reads a whole number from text,
 * columns_of_terminal asks a file descriptor and falls back to 80, and terminal_columns tries
 * COLUMNS before the terminal.
 */
#include "src/cli/terminal_width.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace cli {
namespace {

// Surrounding white space, a leading plus and single underscores between digits are accepted;
// zero, negatives, stray underscores and inner spaces are refused, and a number too large is
// capped at 1,000,000.
TEST(ParseColumns, AcceptsWhatAWholeNumberMayLookLike) {
  const struct {
    const char* text;
    std::optional<int> columns;
  } cases[] = {
      {"80", 80},
      {" 90\n", 90},
      {"1_00", 100},
      {"+50", 50},
      {"0", std::nullopt},
      {"-5", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"_1", std::nullopt},
      {"1__0", std::nullopt},
      {"1_", std::nullopt},
      {"8 0", std::nullopt},
      {"99999999999999999999", 1'000'000},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_columns(c.text), c.columns) << '"' << c.text << '"';
}

TEST(ColumnsOfTerminal, FallsBackTo80WhenTheStreamIsNoTerminal) {
  int fds[2];
  // A pipe is never a terminal, so its write end takes the fallback.
  ASSERT_EQ(pipe(fds), 0);
  EXPECT_EQ(columns_of_terminal(fds[1]), 80);
  close(fds[0]);
  close(fds[1]);
}

TEST(TerminalColumns, ReadsTheEnvironmentFirst) {
  // The old value is saved so the test leaves COLUMNS as it found it.
  const char* saved = std::getenv("COLUMNS");
  const std::string saved_value = saved ? saved : "";
  setenv("COLUMNS", "123", 1);
  EXPECT_EQ(terminal_columns(), 123);
  setenv("COLUMNS", "not a number", 1);
  // A COLUMNS that does not parse is ignored, and the width comes from standard output.
  EXPECT_EQ(terminal_columns(), columns_of_terminal(STDOUT_FILENO));
  if (saved) {
    setenv("COLUMNS", saved_value.c_str(), 1);
  } else {
    unsetenv("COLUMNS");
  }
}

}  // namespace
}  // namespace cli
