/*
 * Checks the Python-style renderings against fixed expectations: quote choice and escapes for
 * texts, b'...' forms for bytes, and a whole Value in insertion order with True, None, False and
 * float forms.
 */
#include <gtest/gtest.h>

#include <limits>

#include "src/json/json.h"

namespace {

using json::Value;

TEST(ReprTest, TextQuotingAndEscapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "''"},
      {"abc", "'abc'"},
      {"it's", "\"it's\""},
      {"say \"hi\"", "'say \"hi\"'"},
      {"both ' and \"", "'both \\' and \"'"},
      {"back\\slash", "'back\\\\slash'"},
      {"\n\r\t", "'\\n\\r\\t'"},
      {std::string("\x00\x1b\x7f", 3), "'\\x00\\x1b\\x7f'"},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "'caf\xC3\xA9 \xF0\x9F\x98\x80'"},
      {"\xC2\x85", "'\\x85'"},
      {"\xED\xA0\x80", "'\\ud800'"},
  };
  for (const auto& [text, expected] : cases) {
    // A valid but unprintable code point such as the two bytes C2 85 is escaped as \x85 rather
    // than passed through.
    EXPECT_EQ(json::repr_text(text), expected);
  }
}

TEST(ReprTest, Bytes) {
  EXPECT_EQ(json::repr_bytes("id,name\r\nA1,first\r\n"), "b'id,name\\r\\nA1,first\\r\\n'");
  EXPECT_EQ(json::repr_bytes(std::string("\x00\xff\x7f\x80 ~", 6)), "b'\\x00\\xff\\x7f\\x80 ~'");
  EXPECT_EQ(json::repr_bytes("it's"), "b\"it's\"");
  // Bytes are never read as UTF-8, so each byte of é is escaped on its own.
  EXPECT_EQ(json::repr_bytes("caf\xC3\xA9"), "b'caf\\xc3\\xa9'");
  EXPECT_EQ(json::repr_bytes(""), "b''");
}

TEST(ReprTest, ValuesInInsertionOrder) {
  Value v(Value::Object{{"status", 200},
                        {"content_type", "text/csv"},
                        {"response", Value(Value::Array{Value(true), Value(), Value(false), Value(1e16), Value(0.5),
                                                        Value(Value::Object{}), Value(Value::Array{})})}});
  // Keys keep the order given, not sorted, and 1e16 is written in Python's float form 1e+16.
  EXPECT_EQ(json::repr(v),
            "{'status': 200, 'content_type': 'text/csv', 'response': [True, None, False, 1e+16, 0.5, {}, []]}");
  EXPECT_EQ(json::repr(Value(std::numeric_limits<double>::infinity())), "inf");
  EXPECT_EQ(json::repr(json::parse("1e400")), "1e400");
}

}  // namespace
