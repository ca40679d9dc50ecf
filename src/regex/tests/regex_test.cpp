/*
 * Checks rx::Regex against hand-worked expectations. These cover a group that matched empty text
 * against one that took no part, exceptions for unknown groups and bad patterns, how the dot
 * treats line ends, and search and match from a position. They also cover bytes that are not UTF-8
 * in each mode, patterns whose offsets exceed the inline storage, and matches that outlive a move
 * of their Regex.
 */
#include "src/regex/regex.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using rx::Mode;
using rx::Regex;

TEST(Regex, NamedGroupsAndGroupsThatTookNoPart) {
  Regex regex(R"((?P<key>\w+)(?:=(?P<value>\w*))?)");
  // In "  name=  flag", the match starts at 2 with key "name". The "=" follows, and value matches
  // nothing in front of the space, so the match ends at 7.
  auto m = regex.search("  name=  flag");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start(), 2u);
  EXPECT_EQ(m->end(), 7u);
  EXPECT_EQ(m->group("key"), "name");
  EXPECT_EQ(m->group("value"), "");  // took part, matched nothing
  EXPECT_EQ(m->group(0), "name=");

  // Searching again from 7 skips two spaces and finds "flag", where the optional "=" part is
  // absent.
  auto next = regex.search("  name=  flag", m->end());
  ASSERT_TRUE(next);
  EXPECT_EQ(next->group("key"), "flag");
  EXPECT_FALSE(next->group("value").has_value());  // took no part
  EXPECT_EQ(regex.group_index("value"), 2u);
  EXPECT_FALSE(regex.group_index("other"));
}

TEST(Regex, UnknownGroupsThrow) {
  Regex regex("(a)");
  auto m = regex.search("a");
  ASSERT_TRUE(m);
  // The pattern has one group, so index 2 is past the end, and it has no group named "a".
  EXPECT_THROW(m->group(2), std::out_of_range);
  EXPECT_THROW(m->group("a"), std::out_of_range);
}

TEST(Regex, PatternThatDoesNotCompileIsAProgrammingError) {
  EXPECT_THROW(Regex("(?P<open>"), std::logic_error);
  EXPECT_THROW(Regex("[z-a]", Mode::bytes), std::logic_error);
}

TEST(Regex, DotStopsAtLineFeedButCrossesCarriageReturn) {
  Regex regex("a.*");
  auto m = regex.search("xa\rb\r\nc");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->group(), "a\rb\r");
}

TEST(Regex, SearchFromPositionAndMatchAtStart) {
  Regex regex(R"(\d+)");
  // match_at_start at 0 fails on 'a'. Position 3 lies past the end of the two-byte text.
  EXPECT_EQ(regex.search("a1 22", 2)->group(), "22");
  EXPECT_FALSE(regex.match_at_start("a1 22"));
  EXPECT_EQ(regex.match_at_start("a1 22", 1)->group(), "1");
  EXPECT_FALSE(regex.search("a1", 3));  // past the end: no match, no failure
}

TEST(Regex, UnicodeModeSkipsBytesThatAreNotUtf8) {
  Regex word(R"(\w+)");
  // \w+ stops in front of the two bytes that are not UTF-8, and find_all takes up again after
  // them.
  auto all = word.find_all(
      "ab\xff\xfe"
      "cd");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].group(), "ab");
  EXPECT_EQ(all[1].group(), "cd");
  EXPECT_EQ(Regex("a.*")
                .search("a\xc3\xa9\xff"
                        "b")
                ->group(),
            "a\xc3\xa9");
}

TEST(Regex, BytesModeTakesEveryByteAndAsciiWords) {
  Regex any("a.*", Mode::bytes);
  EXPECT_EQ(any.search("a\xff\xfe"
                       "b\nc")
                ->group(),
            "a\xff\xfe"
            "b");
  Regex word(R"(\w+)", Mode::bytes);
  // In bytes mode, \w is ASCII only, so the multibyte letters are skipped and the first word is
  // "t".
  EXPECT_EQ(word.search("\xc3\xa9t\xc3\xa9")->group(), "t");
  EXPECT_EQ(Regex(R"(\w+)").search("\xc3\xa9t\xc3\xa9")->group(), "\xc3\xa9t\xc3\xa9");
}

TEST(Regex, ManyGroupsBeyondTheInlineStorage) {
  std::string pattern;
  std::string text;
  // Twelve digit groups plus the optional (x) make 13 groups, or 14 offset slots, which is more
  // than kInlineSlots. Group 11 is i = 10, which gives "0", and group 13 took no part.
  for (int i = 0; i < 12; ++i) {
    pattern += "(" + std::to_string(i % 10) + ")";
    text += std::to_string(i % 10);
  }
  pattern += "(x)?";
  Regex regex(pattern);
  std::string subject = "--" + text;
  auto m = regex.search(subject);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->group_count(), 13u);
  EXPECT_EQ(m->group(11), "0");
  EXPECT_EQ(m->group(12), "1");
  EXPECT_FALSE(m->group(13));
  auto copy = *m;
  EXPECT_EQ(copy.group(12), "1");
}

TEST(Regex, MovedRegexKeepsWorkingAndKeepsItsMatchesValid) {
  Regex first("(?P<d>[0-9])");
  auto before = first.search("x7");
  // The move hands over the compiled pattern that before points to, so before stays readable.
  Regex second = std::move(first);
  auto after = second.search("x8");
  ASSERT_TRUE(before && after);
  EXPECT_EQ(before->group("d"), "7");
  EXPECT_EQ(after->group("d"), "8");
}

}  // namespace
