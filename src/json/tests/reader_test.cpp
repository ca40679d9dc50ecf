/*
 * Checks json::parse on each kind of top-level value, on numbers kept as digits, as doubles or as
 * their source text, on repeated keys, escapes and surrogates, and on the exact ParseError text
 * for refused input, the nesting limit included. parse_error turns a throw into its what() text
 * and a success into "(accepted)", so each refusal is one string comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "src/json/json.h"

namespace {

using json::ParseError;
using json::Value;

std::string parse_error(std::string_view text) {
  try {
    json::parse(text);
  } catch (const ParseError& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(ReaderTest, ReadsEveryKindAtTopLevelWithWhiteSpaceAround) {
  EXPECT_EQ(json::parse(" \t\r\nnull\n "), Value());
  EXPECT_EQ(json::parse("true"), Value(true));
  EXPECT_EQ(json::parse("false"), Value(false));
  EXPECT_EQ(json::parse("\"x\""), Value("x"));
  EXPECT_EQ(json::parse("-12"), Value::integer("-12"));
  EXPECT_EQ(json::parse("2.5"), Value(2.5));
  EXPECT_EQ(json::parse("[1, [], {}]"), Value(Value::Array{Value(1), Value(Value::Array{}), Value(Value::Object{})}));
  EXPECT_EQ(json::parse("{\"b\": null, \"a\": [true]}"),
            Value(Value::Object{{"b", Value()}, {"a", Value(Value::Array{Value(true)})}}));
}

TEST(ReaderTest, NumbersKeepIntegerDigitsAndTellFloatsApart) {
  EXPECT_EQ(json::parse("123456789012345678901234567890").integer_digits(), "123456789012345678901234567890");
  // Minus zero read as an integer loses its sign, unlike -0.0 below, which stays a negative zero
  // double.
  EXPECT_EQ(json::parse("-0").integer_digits(), "0");
  EXPECT_TRUE(json::parse("1.0").is_double());
  EXPECT_TRUE(json::parse("1e2").is_double());
  EXPECT_EQ(json::parse("1E2").as_double(), 100.0);
  EXPECT_EQ(json::parse("-0.0").as_double(), 0.0);
  EXPECT_TRUE(std::signbit(json::parse("-0.0").as_double()));
  // 5e-324 rounds to the smallest positive subnormal double.
  EXPECT_EQ(json::parse("5e-324").as_double(), 4.9406564584124654e-324);
}

TEST(ReaderTest, NumberBeyondDoubleRangeIsKeptAsWritten) {
  for (const char* text : {"1e400", "-1.5E+400", "123456789e99999999999999999999"}) {
    Value v = json::parse(text);
    ASSERT_NE(v.out_of_range_literal(), nullptr) << text;
    EXPECT_EQ(*v.out_of_range_literal(), text);
    EXPECT_EQ(json::dump_pretty(v), text);
  }
  // Below the smallest double the value is zero, keeping its sign.
  Value tiny = json::parse("-1e-400");
  // Underflow is not out of range: the value becomes -0.0 and carries no literal.
  EXPECT_EQ(tiny.out_of_range_literal(), nullptr);
  EXPECT_EQ(json::dump_pretty(tiny), "-0.0");
  // A zero mantissa with a huge exponent is still zero, not an out-of-range literal.
  EXPECT_EQ(json::dump_pretty(json::parse("0.00000e999")), "0.0");
}

TEST(ReaderTest, RepeatedKeyKeepsFirstPlaceAndLastValue) {
  Value v = json::parse(R"({"a": 1, "b": 2, "a": 3})");
  ASSERT_EQ(v.as_object().size(), 2u);
  EXPECT_EQ(v.as_object()[0].first, "a");
  EXPECT_EQ(v.as_object()[0].second, Value(3));
  EXPECT_EQ(v.as_object()[1].first, "b");
}

TEST(ReaderTest, RepeatedKeyInLargeObject) {
  std::string text = "{";
  // Writes 40 members k0..k39; the tail repeats k3 and k39 and adds new, giving 41 members with k3
  // still at index 3 and new last at index 40.
  for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
  text += "\"k3\": \"late\", \"k39\": \"last\", \"new\": 0}";
  Value v = json::parse(text);
  const auto& members = v.as_object();
  ASSERT_EQ(members.size(), 41u);
  EXPECT_EQ(members[3].first, "k3");
  EXPECT_EQ(members[3].second, Value("late"));
  EXPECT_EQ(members[39].second, Value("last"));
  EXPECT_EQ(members[40].first, "new");
}

TEST(ReaderTest, EscapesAndSurrogates) {
  EXPECT_EQ(json::parse(R"("\"\\\/\b\f\n\r\t")").as_string(), "\"\\/\b\f\n\r\t");
  EXPECT_EQ(json::parse(R"("\u00e9\u20AC")").as_string(), "\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(json::parse(R"("\ud83d\ude00")").as_string(), "\xF0\x9F\x98\x80");
  // Lone surrogates stay, in their three-byte form.
  EXPECT_EQ(json::parse(R"("\ud800")").as_string(), "\xED\xA0\x80");
  EXPECT_EQ(json::parse(R"("\udc00\ud83dA")").as_string(),
            "\xED\xB0\x80\xED\xA0\xBD"
            "A");
  EXPECT_EQ(json::parse(R"("\ud83d\u0041")").as_string(),
            "\xED\xA0\xBD"
            "A");
  // Raw UTF-8 and DEL pass through.
  EXPECT_EQ(json::parse("\"\xF0\x9F\x98\x80\x7F\"").as_string(), "\xF0\x9F\x98\x80\x7F");
}

TEST(ReaderTest, RefusalsCarryReasonAndPosition) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "Expecting value: line 1 column 1 (char 0)"},
      {"  ", "Expecting value: line 1 column 3 (char 2)"},
      {"NaN", "Expecting value: line 1 column 1 (char 0)"},
      {"[Infinity]", "Expecting value: line 1 column 2 (char 1)"},
      {"-Infinity", "Expecting value: line 1 column 1 (char 0)"},
      {"01", "Extra data: line 1 column 2 (char 1)"},
      {"[01]", "Expecting ',' delimiter: line 1 column 3 (char 2)"},
      {"1.", "Extra data: line 1 column 2 (char 1)"},
      {"-", "Expecting value: line 1 column 1 (char 0)"},
      {"{} {}", "Extra data: line 1 column 4 (char 3)"},
      {"[1,]", "Expecting value: line 1 column 4 (char 3)"},
      {"{\"a\":1,}", "Expecting property name enclosed in double quotes: line 1 column 8 (char 7)"},
      {"{\"a\" 1}", "Expecting ':' delimiter: line 1 column 6 (char 5)"},
      {"[\"\xC3\xA9\",\n  x]", "Expecting value: line 2 column 3 (char 8)"},
      {"\"ab", "Unterminated string starting at: line 1 column 1 (char 0)"},
      {"\"a\x01\"", "Invalid control character at: line 1 column 3 (char 2)"},
      {"\"a\\x\"", "Invalid \\escape: line 1 column 3 (char 2)"},
      {"\"\\u12\"", "Invalid \\uXXXX escape: line 1 column 3 (char 2)"},
      {"\"\\ud83d\\uzzzz\"", "Invalid \\uXXXX escape: line 1 column 9 (char 8)"},
      {"nul", "Expecting value: line 1 column 1 (char 0)"},
      {"'a'", "Expecting value: line 1 column 1 (char 0)"},
  };
  for (const auto& [text, message] : cases) {
    EXPECT_EQ(parse_error(text), message) << text;
  }
}

TEST(ReaderTest, InvalidUtf8InsideTextGivesTheDecoderMessage) {
  // Here position 9 is the byte offset of FF after [ "ok", "a, and the decoder's message carries
  // no line or column.
  EXPECT_EQ(parse_error("[\"ok\", \"a\xFF\"]"),
            "'utf-8' codec can't decode byte 0xff in position 9: invalid start byte");
  EXPECT_EQ(parse_error("\"\xED\xA0\x80\""),
            "'utf-8' codec can't decode byte 0xed in position 1: invalid continuation byte");
  EXPECT_EQ(parse_error("\"\xE2\x82"), "'utf-8' codec can't decode bytes in position 1-2: unexpected end of data");
}

TEST(ReaderTest, NestingUpToTheLimitIsRead) {
  const std::size_t depth = json::MAX_NESTING_DEPTH;
  std::string text = std::string(depth, '[') + std::string(depth, ']');
  Value v = json::parse(text);
  std::size_t levels = 0;
  const Value* at = &v;
  // Follows the first element of each array; the innermost array is empty and ends the loop, so
  // 1000 brackets give 999 steps.
  while (at->is_array() && !at->as_array().empty()) {
    at = &at->as_array()[0];
    ++levels;
  }
  EXPECT_EQ(levels + 1, depth);
}

TEST(ReaderTest, NestingBeyondTheLimitIsRefusedNotACrash) {
  const std::size_t depth = json::MAX_NESTING_DEPTH;
  // The 1001st bracket, at char 1000, is where the limit is crossed.
  EXPECT_EQ(parse_error(std::string(depth + 1, '[') + std::string(depth + 1, ']')),
            "Nesting deeper than 1000 levels: line 1 column 1001 (char 1000)");
  std::string mixed;
  // Each repetition opens two levels, so the limit is reached within 500 repetitions, long before
  // the unclosed end of the document.
  for (int i = 0; i < 200000; ++i) mixed += "{\"a\":[";
  EXPECT_NE(parse_error(mixed).find("Nesting deeper than 1000 levels"), std::string::npos);
}

}  // namespace
