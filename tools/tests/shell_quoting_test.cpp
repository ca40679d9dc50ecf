// The quoting of the completion scripts, checked by the shells themselves: a quoted word
// must come back from the shell exactly as it went in.
#include "tools/shell_quoting.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/child_process.h"

namespace tools {
namespace {

// Each word targets one hazard: quotes, expansions, command separators, globs, braces, tilde,
// comment, line breaks, non-ASCII bytes, and the empty word.
const std::vector<std::string> HOSTILE_WORDS = {
    "plain",
    "it's",
    "''",
    "\"double\"",
    "$HOME and ${HOME}",
    "$(echo substituted)",
    "`echo substituted`",
    "back\\slash\\",
    "\\'",
    "semi; colon & amp | pipe",
    "star * and ? and [a]",
    "{a,b} ~ #hash",
    "line\nbreak",
    "tab\there",
    "caf\xc3\xa9",
    "",
};

bool shell_present(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// What the shell prints for `printf '%s' WORD`, WORD being the quoted text.
std::string printed_by(const std::string& shell, std::vector<std::string> leading, const std::string& quoted) {
  // The quoted word follows printf '%s', so the shell itself unquotes it and printf echoes it byte
  // for byte, with no trailing newline.
  leading.push_back("printf '%s' " + quoted);
  const vellox::test::ChildProcessResult result = vellox::test::run_child_process(shell, leading);
  EXPECT_TRUE(result.exited && result.exit_status == 0) << shell << ": " << result.standard_error;
  return result.standard_output;
}

TEST(ShellQuoting, BashAndZshReadThePosixQuotedWordBack) {
  for (const std::string& word : HOSTILE_WORDS) {
    // bash at /bin/bash is required, while zsh is checked only when installed.
    EXPECT_EQ(printed_by("/bin/bash", {"--norc", "-c"}, posix_quoted(word)), word) << word;
    if (shell_present("/usr/bin/zsh")) {
      EXPECT_EQ(printed_by("/usr/bin/zsh", {"-f", "-c"}, posix_quoted(word)), word) << word;
    }
  }
}

TEST(ShellQuoting, FishReadsTheFishQuotedWordBack) {
  if (!shell_present("/usr/bin/fish")) GTEST_SKIP() << "fish is not installed";
  for (const std::string& word : HOSTILE_WORDS) {
    EXPECT_EQ(printed_by("/usr/bin/fish", {"--no-config", "-c"}, fish_quoted(word)), word) << word;
  }
}

TEST(ShellQuoting, QuotedWordsStayApartInALine) {
  const std::vector<std::string> words = {"a b", "it's", ""};
  // Each word must stay one loop item: "a b" must not split, and "" must still yield an item,
  // giving <a b><it's><>.
  const std::string line = "for w in " + quoted_words(words, posix_quoted) + "; do printf '<%s>' \"$w\"; done";
  const vellox::test::ChildProcessResult result = vellox::test::run_child_process("/bin/bash", {"--norc", "-c", line});
  EXPECT_EQ(result.standard_output, "<a b><it's><>");
}

TEST(ShellQuoting, OneLineAndIdentifier) {
  const struct {
    std::string text, line;
  } lines[] = {
      {"a\nb", "a b"}, {"  lead\t\ttab  ", "lead tab"}, {"x\r\n\ny", "x y"}, {"", ""}, {"caf\xc3\xa9", "caf\xc3\xa9"}};
  for (const auto& c : lines) EXPECT_EQ(one_line(c.text), c.line) << c.text;
  EXPECT_EQ(identifier_of("vellox_api_client"), "vellox_api_client");
  // Every byte outside letters, digits and "_" becomes one "_", so "$(x)" gives "__x_".
  EXPECT_EQ(identifier_of("a-b c$(x)"), "a_b_c__x_");
}

}  // namespace
}  // namespace tools
