/*
 * Table-driven tests for trim and rtrim: each Case gives an input with its expected full and
 * right-only trimmings, and the single parameterised test checks both. The cases include ASCII and
 * Unicode white space, a zero-width character that must stay, and malformed bytes, which must
 * never be removed.
 */
#include "src/html/trim.h"

#include <gtest/gtest.h>

namespace {

// input is the text; trimmed and right_trimmed are what trim and rtrim must return for it.
struct Case {
  const char* input;
  const char* trimmed;
  const char* right_trimmed;
};

class Trim : public ::testing::TestWithParam<Case> {};

TEST_P(Trim, RemovesUnicodeWhiteSpace) {
  EXPECT_EQ(html::trim(GetParam().input), GetParam().trimmed);
  EXPECT_EQ(html::rtrim(GetParam().input), GetParam().right_trimmed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Trim,
    ::testing::Values(Case{"", "", ""}, Case{" \t\r\n", "", ""}, Case{" a b ", "a b", " a b"},
                      Case{"\xc2\xa0x\xc2\xa0", "x", "\xc2\xa0x"},              // no-break space
                      Case{"\xe3\x80\x80x\xe2\x80\xa8", "x", "\xe3\x80\x80x"},  // ideographic, line sep.
                      Case{"\x1c"
                           "x\x1f",
                           "x",
                           "\x1c"
                           "x"},
                      Case{"\xc2\x85x", "x", "\xc2\x85x"},
                      Case{"\xe2\x80\x8bx", "\xe2\x80\x8bx", "\xe2\x80\x8bx"},  // zero width: no space
                      Case{"\xa0x\xa0", "\xa0x\xa0", "\xa0x\xa0"},              // stray byte, not UTF-8
                      Case{"x\xe3\x80", "x\xe3\x80", "x\xe3\x80"}));            // cut sequence

}  // namespace
