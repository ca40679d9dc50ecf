/*
 * Pins down the exact bytes of the pretty writer: sorted keys and four-space indentation at every
 * depth, inline empty containers, ASCII-only escapes with UTF-16 surrogate pairs, and
 * shortest-repr doubles. It also checks the refusal of NaN and infinity, and surrogate escapes for
 * bytes that are not UTF-8, which also decide key order. The chunked writer must produce the same
 * bytes as dump_pretty, also from a nonzero starting depth. has_json_form must agree with what the
 * writer refuses.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "src/common/failures.h"
#include "src/json/json.h"

namespace {

using json::Value;

TEST(WriterTest, RecordLayout) {
  Value record = json::parse(
      R"({"status": 200, "response": {"zeta": [1, {"y": null, "x": []}, {}], "alpha": "t"}, "content_type": "application/json"})");
  // Members come out sorted whatever their input order, "{}" and "[]" stay on one line, and the
  // last line has no trailing newline.
  EXPECT_EQ(json::dump_pretty(record),
            "{\n"
            "    \"content_type\": \"application/json\",\n"
            "    \"response\": {\n"
            "        \"alpha\": \"t\",\n"
            "        \"zeta\": [\n"
            "            1,\n"
            "            {\n"
            "                \"x\": [],\n"
            "                \"y\": null\n"
            "            },\n"
            "            {}\n"
            "        ]\n"
            "    },\n"
            "    \"status\": 200\n"
            "}");
}

TEST(WriterTest, ScalarsAndEmptyContainersAtTopLevel) {
  EXPECT_EQ(json::dump_pretty(Value()), "null");
  EXPECT_EQ(json::dump_pretty(Value(false)), "false");
  // Integer digits are copied verbatim, so an integer far beyond 64 bits survives.
  EXPECT_EQ(json::dump_pretty(Value::integer("-98765432109876543210")), "-98765432109876543210");
  EXPECT_EQ(json::dump_pretty(Value(Value::Array{})), "[]");
  EXPECT_EQ(json::dump_pretty(Value(Value::Object{})), "{}");
}

TEST(WriterTest, KeysSortByCodePointNotByUtf16Unit) {
  // U+E000 sorts before U+10000 by code point, though not by UTF-16 units.
  Value v(Value::Object{{"\xF0\x90\x80\x80", 1}, {"\xEE\x80\x80", 2}, {"z", 3}, {"Z", 4}, {"\xC3\xA9", 5}});
  // "Z" comes before "z" as in ASCII. The four-byte key is written as a surrogate pair, yet it
  // still sorts last.
  EXPECT_EQ(json::dump_pretty(v),
            "{\n    \"Z\": 4,\n    \"z\": 3,\n    \"\\u00e9\": 5,\n    \"\\ue000\": 2,\n"
            "    \"\\ud800\\udc00\": 1\n}");
}

TEST(WriterTest, TextEscapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain / text", "\"plain / text\""},
      {"q\"b\\", "\"q\\\"b\\\\\""},
      {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
      {std::string("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\\u007f\""},
      {"caf\xC3\xA9", "\"caf\\u00e9\""},
      {"\xE2\x82\xAC", "\"\\u20ac\""},
      {"\xF0\x9F\x98\x80", "\"\\ud83d\\ude00\""},
      {"\xF4\x8F\xBF\xBF", "\"\\udbff\\udfff\""},
      {"\xED\xA0\x80x", "\"\\ud800x\""},  // lone surrogate, as the reader keeps it
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(json::dump_pretty(Value(text)), expected);
  }
}

TEST(WriterTest, LoneSurrogatesRoundTrip) {
  const char* text = R"(["\ud800", "\udfff\ud800", "a\udc00b"])";
  // Parsing keeps each lone surrogate, even a low one followed by a high one, so writing gives the
  // escapes back one by one instead of joining them into a pair.
  EXPECT_EQ(json::dump_pretty(json::parse(text)), "[\n    \"\\ud800\",\n    \"\\udfff\\ud800\",\n    \"a\\udc00b\"\n]");
}

TEST(WriterTest, DoublesInShortestReprForm) {
  // Integral values keep a ".0", and exponents carry a sign and at least two digits. 1e15 is still
  // written out in full, while 1e16 takes exponent form.
  const std::pair<double, const char*> cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.0, "1.0"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {123.456, "123.456"},
      {0.0001, "0.0001"},
      {1e-5, "1e-05"},
      {1.5e-7, "1.5e-07"},
      {1e15, "1000000000000000.0"},
      {1234567890123456.7, "1234567890123456.8"},
      {1e16, "1e+16"},
      {1.5e300, "1.5e+300"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
      {2.2250738585072014e-308, "2.2250738585072014e-308"},
      {0.30000000000000004, "0.30000000000000004"},
      {1e100, "1e+100"},
  };
  for (const auto& [d, expected] : cases) {
    EXPECT_EQ(json::dump_pretty(Value(d)), expected);
  }
}

TEST(WriterTest, NonFiniteDoublesHaveNoJsonForm) {
  // NaN is refused at the top level and an infinity is refused inside an array. Both throw instead
  // of writing a token that is not JSON.
  EXPECT_THROW(json::dump_pretty(Value(std::numeric_limits<double>::quiet_NaN())), vellox::InvalidValueError);
  EXPECT_THROW(json::dump_pretty(Value(Value::Array{Value(-std::numeric_limits<double>::infinity())})),
               vellox::InvalidValueError);
}

// An undecodable byte is written as the lone surrogate that decoding with surrogate
// escapes makes of it, in texts at any depth and in keys.
TEST(WriterTest, UndecodableBytesAreWrittenAsTheirSurrogateEscapes) {
  // Each bad byte becomes its own escape and reading resumes at the next byte. So a whole sequence
  // after a bad lead byte is still read as one character.
  const std::pair<std::string, std::string> texts[] = {
      {"\xFF\xFE"
       "ab",
       "\"\\udcff\\udcfeab\""},
      {"\xE2\x82", "\"\\udce2\\udc82\""},                        // cut short at the end
      {"\xE2\x82z", "\"\\udce2\\udc82z\""},                      // cut short before ASCII
      {"\xE2\xE2\x82\xAC", "\"\\udce2\\u20ac\""},                // a bad lead byte before a whole sequence
      {"\xC0\xAF\x80", "\"\\udcc0\\udcaf\\udc80\""},             // overlong form and a stray continuation
      {"\xF4\x90\x80\x80", "\"\\udcf4\\udc90\\udc80\\udc80\""},  // beyond U+10FFFF
  };
  for (const auto& [text, expected] : texts) {
    EXPECT_EQ(json::dump_pretty(Value(text)), expected) << text;
  }
  const Value nested(Value::Object{{"k\xFF", Value(Value::Array{Value("v\xFE")})}});
  // Escapes apply alike in keys and in strings nested inside arrays.
  EXPECT_EQ(json::dump_pretty(nested), "{\n    \"k\\udcff\": [\n        \"v\\udcfe\"\n    ]\n}");
}

// Keys sort as Python sorts the decoded texts: an escaped byte (U+DC80..U+DCFF) comes
// after every character below U+DC80 and before U+E000 and the characters beyond U+FFFF,
// whatever its byte value.
TEST(WriterTest, KeysWithUndecodableBytesSortByTheirSurrogateEscapes) {
  Value v(Value::Object{{"\xF0\x90\x80\x80", 1},
                        {"\xEE\x80\x80", 2},
                        {"\xFF", 3},
                        {"\xC4\x80", 4},
                        {"\x80", 5},
                        {"a\xE2", 6},
                        {"a\xE2\x82\xAC", 7},
                        {"a", 8}});
  EXPECT_EQ(json::dump_pretty(v),
            "{\n    \"a\": 8,\n    \"a\\u20ac\": 7,\n    \"a\\udce2\": 6,\n    \"\\u0100\": 4,\n"
            "    \"\\udc80\": 5,\n    \"\\udcff\": 3,\n    \"\\ue000\": 2,\n    \"\\ud800\\udc00\": 1\n}");
}

TEST(WriterTest, LargeDocumentIsWrittenWhole) {
  Value::Array items;
  // Two hundred thousand members make an output of several megabytes. The test checks its tail and
  // parses the whole of it back.
  for (int i = 0; i < 200000; ++i) items.emplace_back(Value::Object{{"id", i}, {"name", "n\xC3\xA9"}});
  std::string out = json::dump_pretty(Value(std::move(items)));
  const std::string tail = ",\n    {\n        \"id\": 199999,\n        \"name\": \"n\\u00e9\"\n    }\n]";
  ASSERT_GT(out.size(), tail.size());
  EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
  EXPECT_EQ(json::parse(out).as_array().size(), 200000u);
}

}  // namespace

namespace {

// Runs write_pretty against a ChunkedOutput and returns the collected text, so it can be compared
// byte for byte with dump_pretty.
std::string written_in_chunks(const json::Value& v, std::size_t depth = 0) {
  return vellox::text::written_whole([&](vellox::text::ChunkedOutput& out) { json::write_pretty(out, v, depth); });
}

TEST(WriterTest, WrittenInChunksIsTheWholeDocument) {
  const std::size_t chunk = vellox::text::ChunkedOutput::CHUNK_BYTES;
  std::string long_text;
  // The repeated piece mixes a quote, a backslash, a newline, a control byte, multi-byte
  // sequences, a stray 0xff and a slash, over more than three chunks.
  for (std::size_t i = 0; long_text.size() < 3 * chunk; ++i) long_text += "w\"\\\n\x01\xc3\xa9\xf0\x9f\x98\x80\xff/";
  Value::Object record;
  record.emplace_back("zeta", Value(long_text));
  // A key longer than one chunk, holding an array of every scalar kind and an empty object.
  record.emplace_back(std::string(chunk + 3, 'k'),
                      Value(Value::Array{Value(1.5), Value::integer("123456789012345678901"), Value(), Value(true),
                                         Value(Value::Object{})}));
  // An out-of-range number must reach the chunked writer as its literal too.
  record.emplace_back("alpha", Value::out_of_range_number("1e400"));
  Value::Array many;
  for (int i = 0; i < 5000; ++i) many.push_back(Value(Value::Object{{"id", Value(i)}, {"name", Value("n\u00e9")}}));
  const Value values[] = {Value(),
                          Value("short"),
                          Value(long_text),
                          Value(std::move(record)),
                          Value(std::move(many)),
                          Value(Value::Array{})};
  for (const Value& v : values) EXPECT_EQ(written_in_chunks(v), json::dump_pretty(v));
  // A value written as a member at depth 1 is indented as dump_pretty indents it there.
  const Value inner(Value::Object{{"b", Value(Value::Array{Value(1)})}, {"a", Value(2)}});
  const std::string nested = json::dump_pretty(Value(Value::Object{{"k", inner}}));
  // Written at depth 1, the closing brace of inner lands at four spaces, matching its place inside
  // the outer object.
  EXPECT_EQ("{\n    \"k\": " + written_in_chunks(inner, 1) + "\n}", nested);
}

TEST(WriterTest, HasJsonFormUnlessANumberIsNotFinite) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The out-of-range literal counts as writable even though as_double gives an infinity for it.
  // Non-finite doubles fail at any depth.
  EXPECT_TRUE(json::has_json_form(Value(1.5)));
  EXPECT_TRUE(json::has_json_form(Value::out_of_range_number("-1e999")));
  EXPECT_TRUE(json::has_json_form(json::parse(R"({"a": [1, "x", null, {"b": 2.5}]})")));
  EXPECT_FALSE(json::has_json_form(Value(nan)));
  EXPECT_FALSE(json::has_json_form(Value(Value::Array{Value(1), Value(-inf)})));
  EXPECT_FALSE(json::has_json_form(Value(Value::Object{{"a", Value(Value::Object{{"b", Value(inf)}})}})));
}

}  // namespace
