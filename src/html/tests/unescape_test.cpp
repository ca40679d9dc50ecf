/*
 * Table-driven tests for html::unescape: each Case pairs an input with its decoded text, and one
 * parameterised test compares them. The cases cover named references with and without semicolons,
 * the longest-prefix rule, numeric references at the standard's boundaries and text that is no
 * reference at all.
 */
#include "src/html/unescape.h"

#include <gtest/gtest.h>

namespace {

// expected is the exact UTF-8 output; for text without a reference it equals the input.
struct Case {
  const char* input;
  const char* expected;
};

class Unescape : public ::testing::TestWithParam<Case> {};

TEST_P(Unescape, DecodesLikeHtml5Text) { EXPECT_EQ(html::unescape(GetParam().input), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    References, Unescape,
    ::testing::Values(Case{"no reference", "no reference"}, Case{"", ""}, Case{"a &amp; b", "a & b"},
                      Case{"&lt;br/&gt;", "<br/>"}, Case{"&amp", "&"}, Case{"&ampx", "&x"},  // legacy name without ";"
                      Case{"&notit;",
                           "\xc2\xac"
                           "it;"},                      // longest legacy prefix
                      Case{"&notin;", "\xe2\x88\x89"},  // full name wins
                      Case{"&nbsp", "\xc2\xa0"}, Case{"&NotEqualTilde;", "\xe2\x89\x82\xcc\xb8"},
                      Case{"&bogus;", "&bogus;"}, Case{"&bogus", "&bogus"},  // unknown stays
                      Case{"&hellip", "&hellip"},                            // needs its ";"
                      Case{"&", "&"}, Case{"&&amp;", "&&"}, Case{"& amp;", "& amp;"}, Case{"&;", "&;"},
                      Case{"&#65;&#x42;&#X43", "ABC"}, Case{"&#65x", "Ax"}, Case{"&#x;", "&#x;"}, Case{"&#;", "&#;"},
                      Case{"&#0;", "\xef\xbf\xbd"}, Case{"&#x80;", "\xe2\x82\xac"}, Case{"&#129;", "\xc2\x81"},
                      Case{"&#13;", "\r"}, Case{"&#xD800;", "\xef\xbf\xbd"}, Case{"&#x110000;", "\xef\xbf\xbd"},
                      Case{"&#99999999999999999999;", "\xef\xbf\xbd"}, Case{"&#x10FFFD;", "\xf4\x8f\xbf\xbd"},
                      Case{"&#1;&#x7F;&#xFFFE;&#x10FFFF;x", "x"},  // forbidden ones dropped
                      Case{"&#x1F600;", "\xf0\x9f\x98\x80"}, Case{"&#0000065;", "A"},
                      Case{"&amp;lt;", "&lt;"},  // decoded once only
                      Case{"&lt\xc3\xa9", "<\xc3\xa9"}, Case{"&\xc3\xa9;", "&\xc3\xa9;"}));

}  // namespace
