/*
 * Exercises json::Value on its own. Integers built from text or machine numbers end up as
 * canonical decimal digits, and malformed integer text is refused. Each constructor gives its
 * kind, and accessors of another kind throw. An out-of-range number stays a double that keeps its
 * literal, and set and find keep object members in insertion order.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "src/common/failures.h"
#include "src/json/json.h"

namespace {

using json::Value;

TEST(ValueTest, IntegerDigitsAreNormalisedLikePythonInt) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "0"},   {"-0", "0"},      {"-000", "0"},
      {"007", "7"}, {"-0012", "-12"}, {"-12345678901234567890123", "-12345678901234567890123"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(Value::integer(input).integer_digits(), expected) << input;
  }
  // The lowest long long is turned into digits by std::to_string, with no sign handling of its
  // own.
  EXPECT_EQ(Value::integer(-9223372036854775807LL - 1).integer_digits(), "-9223372036854775808");
  EXPECT_EQ(Value(42).integer_digits(), "42");
  // This value exceeds long long, so it goes through the templated integral constructor, which
  // keeps all its digits.
  EXPECT_EQ(Value(18446744073709551615ULL).integer_digits(), "18446744073709551615");
}

TEST(ValueTest, IntegerRefusesNonDigits) {
  // Only decimal digits after an optional single leading '-' pass. A plus sign, a space, a point
  // or nothing at all is refused.
  for (const char* bad : {"", "-", "1.5", "12a", "+1", " 1"}) {
    EXPECT_THROW(Value::integer(bad), vellox::InvalidValueError) << bad;
  }
}

TEST(ValueTest, KindsAndAccessors) {
  EXPECT_EQ(Value().kind(), Value::Kind::Null);
  EXPECT_EQ(Value(true).kind(), Value::Kind::Bool);
  EXPECT_EQ(Value(1.5).kind(), Value::Kind::Double);
  EXPECT_EQ(Value(7).kind(), Value::Kind::Integer);
  EXPECT_EQ(Value("x").kind(), Value::Kind::String);
  EXPECT_EQ(Value(Value::Array{}).kind(), Value::Kind::Array);
  EXPECT_EQ(Value(Value::Object{}).kind(), Value::Kind::Object);
  EXPECT_THROW(Value("x").as_bool(), std::logic_error);
  EXPECT_THROW(Value(7).as_double(), std::logic_error);
  EXPECT_THROW(Value(1.0).integer_digits(), std::logic_error);
  EXPECT_THROW(Value().as_object(), std::logic_error);
}

TEST(ValueTest, OutOfRangeNumberIsADoubleThatKeepsItsText) {
  Value big = Value::out_of_range_number("-1e400");
  EXPECT_TRUE(big.is_double());
  ASSERT_NE(big.out_of_range_literal(), nullptr);
  EXPECT_EQ(*big.out_of_range_literal(), "-1e400");
  EXPECT_LT(big.as_double(), -1e308);
  EXPECT_EQ(Value(1.0).out_of_range_literal(), nullptr);
}

TEST(ValueTest, SetReplacesInPlaceOrAppends) {
  Value v;
  v.set("b", 1);
  v.set("a", 2);
  // Replacing a member keeps "b" at index 0 instead of moving it after "a".
  v.set("b", "three");
  ASSERT_EQ(v.as_object().size(), 2u);
  EXPECT_EQ(v.as_object()[0].first, "b");
  EXPECT_EQ(v.as_object()[0].second, Value("three"));
  EXPECT_EQ(v.as_object()[1].first, "a");
  ASSERT_NE(v.find("a"), nullptr);
  EXPECT_EQ(v.find("a")->integer_digits(), "2");
  EXPECT_EQ(v.find("c"), nullptr);
  EXPECT_EQ(Value(1).find("a"), nullptr);
}

}  // namespace
