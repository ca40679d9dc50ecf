/*
 * Checks the roff escaping helpers on short inputs: roff_escaped for dashes, backslashes,
 * non-ASCII and bad or control bytes, and roff_line for lines that begin like requests.
 */
#include "tools/roff_text.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(RoffText, EscapesEverySpecial) {
  const struct {
    std::string text, escaped;
  } cases[] = {
      {"plain words", "plain words"},
      {"--host", "\\-\\-host"},
      {"back\\slash", "back\\eslash"},
      {"\\fBbold", "\\efBbold"},
      {"caf\xc3\xa9", "caf\\[u00E9]"},
      {"\xe2\x80\x94 dash", "\\[u2014] dash"},
      {"\xf0\x9f\x98\x80", "\\[u1F600]"},
      {"bad \xff byte", "bad \\[uFFFD] byte"},
      {"tab\tand\x01"
       "control",
       "tab and control"},
      {".not at start", ".not at start"},
  };
  for (const auto& c : cases) EXPECT_EQ(roff_escaped(c.text), c.escaped) << c.text;
}

TEST(RoffText, ALineThatWouldBeARequestIsGuarded) {
  EXPECT_EQ(roff_line(".TH x"), "\\&.TH x");
  EXPECT_EQ(roff_line("'br"), "\\&'br");
  EXPECT_EQ(roff_line("a.b"), "a.b");
  EXPECT_EQ(roff_line("-x"), "\\-x");
}

TEST(RoffText, LinesKeepTheirBreaksAndParagraphs) {
  // Surrounding blanks are trimmed, a single newline becomes .br, a run of blank lines becomes one
  // .PP, and each line gets its own guard.
  EXPECT_EQ(roff_lines("first\n  .second\n\n\n'third  \n"), "first\n.br\n\\&.second\n.PP\n\\&'third\n");
  EXPECT_EQ(roff_lines(""), "");
  EXPECT_EQ(roff_lines("\n \n"), "");
}

}  // namespace
}  // namespace tools
