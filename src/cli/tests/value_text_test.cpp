#include "src/cli/value_text.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

TEST(QuoteText, QuotesAndEscapesLikeTheMessagesShowThem) {
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"plain", "'plain'"},
      {"a'b", "\"a'b\""},      // a single quote alone switches to double quotes
      {"a'\"b", "'a\\'\"b'"},  // both kinds: single quotes, the single one escaped
      {"back\\slash", "'back\\\\slash'"},
      {"tab\there\nline\rend", "'tab\\there\\nline\\rend'"},
      {"\x1b[0m", "'\\x1b[0m'"},
      {"\xc2\xa0", "'\\xa0'"},  // no-break space is not printable
      {"\xc2\x85", "'\\x85'"},
      {"\xe2\x80\xa8", "'\\u2028'"},            // line separator
      {"\xc3\xa9\xc2\xad", "'\xc3\xa9\\xad'"},  // e acute stays, soft hyphen is escaped
      {"\xf0\x9f\x98\x80", "'\xf0\x9f\x98\x80'"},
      {"\xff", "'\\udcff'"},  // a byte that is not UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(quote_text(c.text), c.quoted) << c.text;
}

TEST(DescribeValue, RendersEveryKindOfValue) {
  EXPECT_EQ(describe_value(Value()), "None");
  EXPECT_EQ(describe_value(Value(true)), "True");
  EXPECT_EQ(describe_value(Value(false)), "False");
  EXPECT_EQ(describe_value(Value(60LL)), "60");
  EXPECT_EQ(describe_value(Value(std::string("x"))), "'x'");
  EXPECT_EQ(display_value(Value(std::string("x"))), "x");
  EXPECT_EQ(describe_value(Value(std::vector<std::string>{})), "[]");
  EXPECT_EQ(describe_value(Value(std::vector<std::string>{"a", "it's"})), "['a', \"it's\"]");
}

}  // namespace
}  // namespace cli
