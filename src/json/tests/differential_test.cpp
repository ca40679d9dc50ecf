// Compares the reader, the writers and the UTF-8 check with Python's json module,
// repr and strict decoder on documents chosen to be awkward, and on seeded random ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "src/common/failures.h"
#include "src/json/json.h"
#include "src/json/utf8.h"
#include "tests/support/python_oracle.h"

namespace {

// Runs the Python reference script in the given mode over all items in one batch and returns its
// answers in the same order, one per item; each test then walks both vectors by index.
std::vector<std::string> ask_python(const std::string& mode, const std::vector<std::string>& items) {
  return vellox::test::ask_python_oracle("src/json/tests/json_oracle.py", items, {mode});
}

struct Document {
  std::string text;
};

// Builds depth levels that alternate array (even i) and object (odd i) around the string "core",
// the closing loop mirroring the opening one; depth 3 gives [1, {"k": [1, "core"]}].
std::string nested(int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += i % 2 ? "{\"k\": " : "[1, ";
  text += "\"core\"";
  for (int i = depth - 1; i >= 0; --i) text += i % 2 ? "}" : "]";
  return text;
}

// Writes 60 members counting i from 60 down to 1 with key number i % 45, so key15 down to key1
// each appear twice (at i = 60..46 and again at 15..1) and key0 once at i = 45; of each pair the
// later, smaller value should win at the earlier place; "end": true closes the object without a
// trailing comma.
std::string large_object_with_repeats() {
  std::string text = "{";
  for (int i = 60; i > 0; --i) text += "\"key" + std::to_string(i % 45) + "\": " + std::to_string(i) + ", ";
  return text + "\"end\": true}";
}

// Python must accept every document here; they cover escapes and lone surrogates, numbers at the
// edges of double range, integers longer than any machine word, deep and repeated-key objects, and
// white space around top-level values.
std::vector<Document> accepted_documents() {
  return {
      {R"({"b": 1, "a": 2})"},
      {R"({"status": 200, "response": {"zeta": [1, {"y": null, "x": []}], "alpha": "t"}})"},
      {"{\"\xC3\xA9\": \"\xC3\xBC\", \"\xE6\x97\xA5\xE6\x9C\xAC\": \"\xE8\xAA\x9E\", \"z\": \"\\u00e9\"}"},
      {"[\"\xF0\x9F\x98\x80\", \"\\ud83d\\ude00\", \"\xF0\x9D\x84\x9E\", \"\\uD834\\uDD1E\"]"},
      {R"(["\ud800", "\udfff", "\ud800\ud800", "\udc00\ud800", "x\ud83d\u0041"])"},
      {R"(["\udbff\udfff", "\uffff", "\ufffe"])"},
      {R"("\u0000\u0001\u001f\u007f\b\f\n\r\t\"\\\/ end")"},
      {"\"raw del \x7f and raw \xC2\x85 next line\""},
      {R"([1e16, 1e15, 1e-5, 1e-4, 5e-324, 1.7976931348623157e308, -0.0, 0.0, 1.0, 0.1])"},
      {R"([2.5e-324, 2.4e-324, 1e-400, 123456789.123456789, 1E+2, 1.5e300, 9007199254740993.0])"},
      {R"([0.30000000000000004, 100.0, -1.25e-7, 4.9e-324, 2.2250738585072014e-308, 1e22, 1e21])"},
      {R"([1.7976931348623158e308, 2.4703282292062328e-324, 2.4703282292062327e-324, 0.1e-9999])"},
      {R"([123456789012345678901234567890, -98765432109876543210987654321, -0, 0, 9223372036854775808])"},
      {"[" + std::string(500, '9') + ", -" + std::string(300, '1') + "]"},
      {R"([{}, [], {"a": {}}, [[]], "", {"": ""}])"},
      {nested(60)},
      {std::string(900, '[') + std::string(900, ']')},
      {R"({"a": 1, "b": 2, "a": {"c": 3, "c": 4}, "b": [5]})"},
      {large_object_with_repeats()},
      {"{\"\xC3\xA4\": 1, \"a\": 2, \"Z\": 3, \"\xEE\x80\x80\": 4, \"\xF0\x9F\x98\x80\": 5, \"\": 6, \"aa\": 7, "
       "\"a\\u0000\": 8, \"\\ud800\": 9}"},
      {"\"text\""},
      {" 42 "},
      {"true"},
      {"null"},
      {"\n[1]\n"},
      {"-1.5E-3"},
      {" \t\r\n{ \"a\" :\n[ 1 ,\t2 ] }\r\n"},
      {"\"\xEF\xBB\xBF inner bom\""},
      {"[\"no\xC2\xA0"
       "break\", \"line\xE2\x80\xA8sep\", \"soft\xC2\xAD"
       "hyphen\", \"\\u00a0\\u2028\\u00ad\\ufeff\"]"},
      {"[\"\\ud83d\\ude00\\ud83d\", \"\\ude00\\ud83d\\ude00\"]"},
  };
}

// Each must be refused by both sides; comparing the messages checks the reason and the character
// position, not only that an error is thrown.
std::vector<std::string> refused_documents() {
  return {
      "",
      "  ",
      "{\"a\":1 \"b\":2}",
      "[1,,2]",
      "{,}",
      "[",
      "{",
      "{\"a\"",
      "{\"a\":",
      "{\"a\":1",
      "[1",
      "\"\\u00g0\"",
      "\"abc\\",
      "tru",
      "[true false]",
      "1 2",
      "\"\t\"",
      "{\"a\":1}}",
      "]",
      "+1",
      ".5",
      "1.e5",
      "1e+",
      "0x10",
      "-01",
      "[1.]",
      "\"\\ud83d\\ude0\"",
      "\"\\ud83d\\ude00",
      "\"\\ud83d\\",
      "\"\\ud83d\\u12zz\"",
      "\"\\ud83d\"x",
      "\xEF\xBB\xBF{}",
      "[1,]",
      "{\"a\":1,}",
      "{1:2}",
      "'a'",
      "\"a\\x\"",
      "\"\\u12\"",
      "nul",
      "[\"\xC3\xA9\",\n  x]",
      "\"a\x01\"",
      "{\"a\" 1}",
      "[01]",
      "1.",
      "01",
      "[] x",
      "[\"a\" \"b\"]",
      "{\"a\" : 1 , }",
      "\"\n\"",
      "-",
      "--1",
      "1e5.5",
      "[-]",
      "/* c */ 1",
  };
}

// Frames our result as the oracle frames its own, "ok\n" then the pretty dump or "error\n" then
// the message, so one string comparison checks both acceptance and output; the document is cut to
// 200 characters in the failure message since some entries run to hundreds.
void expect_same_as_python(const std::string& document, const std::string& oracle) {
  std::string ours;
  try {
    ours = "ok\n" + json::dump_pretty(json::parse(document));
  } catch (const json::ParseError& e) {
    ours = std::string("error\n") + e.what();
  }
  EXPECT_EQ(ours, oracle) << "document: " << document.substr(0, 200);
}

TEST(JsonDifferentialTest, AcceptedDocumentsAreWrittenAsPythonWritesThem) {
  std::vector<std::string> docs;
  for (const Document& d : accepted_documents()) docs.push_back(d.text);
  const auto answers = ask_python("dump", docs);
  for (std::size_t i = 0; i < docs.size(); ++i) {
    // ASSERT ends the test at the first corpus document Python does not accept, with a message
    // naming it.
    ASSERT_EQ(answers[i].substr(0, 3), "ok\n") << "the corpus should hold documents Python accepts: " << docs[i];
    expect_same_as_python(docs[i], answers[i]);
  }
}

TEST(JsonDifferentialTest, RefusedDocumentsAreRefusedWithPythonsMessage) {
  const auto docs = refused_documents();
  const auto answers = ask_python("dump", docs);
  for (std::size_t i = 0; i < docs.size(); ++i) {
    ASSERT_EQ(answers[i].substr(0, 6), "error\n") << "Python accepted: " << docs[i];
    expect_same_as_python(docs[i], answers[i]);
  }
}

// Python's reader takes these words, so the oracle is expected to answer ok while our reader
// throws; the two sides are checked separately rather than compared.
TEST(JsonDifferentialTest, NanAndInfinityAreRefusedThoughPythonReadsThem) {
  const std::vector<std::string> docs = {"NaN", "Infinity", "-Infinity", "[NaN]", "{\"a\": -Infinity}"};
  const auto answers = ask_python("dump", docs);
  for (std::size_t i = 0; i < docs.size(); ++i) {
    EXPECT_EQ(answers[i].substr(0, 3), "ok\n") << docs[i];
    EXPECT_THROW(json::parse(docs[i]), json::ParseError) << docs[i];
  }
}

// Random doubles from their bit patterns, written with 17 significant digits.
TEST(JsonDifferentialTest, RandomDoublesAreWrittenInPythonsReprForm) {
  // A fixed seed gives the same bit patterns on every run, so a failing case can be reproduced.
  std::mt19937_64 random(20240611);
  std::vector<std::string> docs;
  for (int i = 0; i < 1500; ++i) {
    std::uint64_t bits = random();
    // For every third pattern the exponent field is ANDed with a value drawn from 0x3C0 to 0x43F,
    // so that field never exceeds 0x43F while sign and fraction stay random; the other patterns
    // keep the full exponent range.
    if (i % 3 == 0) bits &= 0x800FFFFFFFFFFFFFULL | (std::uint64_t{0x3C0 + random() % 0x80} << 52);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    // Infinities and NaNs are skipped since the reader refuses them, so fewer than 1500 documents
    // may be sent.
    if (!std::isfinite(d)) continue;
    char text[40];
    // 17 significant digits are enough for the text to read back as exactly the same double, so
    // the comparison tests how the writer shortens it.
    std::snprintf(text, sizeof text, "%.17g", d);
    // The second element is a signed integer: bits >> 1 lies in [0, 2^63), and subtracting 2^61
    // moves that to [-2^61, 2^63 - 2^61), so negative and large positive integers both occur
    // without overflowing long long.
    docs.push_back(std::string("[") + text + ", " + std::to_string(static_cast<long long>(bits >> 1) - (1LL << 61)) +
                   "]");
  }
  const auto answers = ask_python("dump", docs);
  for (std::size_t i = 0; i < docs.size(); ++i) expect_same_as_python(docs[i], answers[i]);
}

// Random texts mixing raw characters of every width with escapes, lone surrogates included.
TEST(JsonDifferentialTest, RandomTextsAreEscapedAsPythonEscapesThem) {
  std::mt19937 random(7);
  const char* pieces[] = {"a",
                          "Z",
                          " ",
                          "\\\"",
                          "\\\\",
                          "\\/",
                          "\\n",
                          "\\b",
                          "\\u0000",
                          "\\u001F",
                          "\x7f",
                          "\xC3\xA9",
                          "\xC2\x80",
                          "\xDF\xBF",
                          "\xE0\xA0\x80",
                          "\xEF\xBF\xBF",
                          "\xF0\x90\x80\x80",
                          "\xF4\x8F\xBF\xBF",
                          "\\ud800",
                          "\\uDBFF",
                          "\\udc00",
                          "\\ud83d\\ude00",
                          "\\u00E9",
                          "\\uffff",
                          "'",
                          "\\t"};
  std::vector<std::string> docs;
  for (int i = 0; i < 400; ++i) {
    std::string key = "\"";
    std::string text = "\"";
    // Twelve random pieces make the value text and three the key.
    for (int k = 0; k < 12; ++k) text += pieces[random() % std::size(pieces)];
    for (int k = 0; k < 3; ++k) key += pieces[random() % std::size(pieces)];
    // The same text is the value of both the random key and "plain", so escaping in keys and in
    // values is compared on one document.
    docs.push_back("{" + key + "\": " + text + "\", \"plain\": " + text + "\"}");
  }
  const auto answers = ask_python("dump", docs);
  for (std::size_t i = 0; i < docs.size(); ++i) expect_same_as_python(docs[i], answers[i]);
}

TEST(JsonDifferentialTest, ReprOfValuesMatchesPython) {
  std::vector<std::string> docs;
  for (const Document& d : accepted_documents()) {
    docs.push_back(d.text);
  }
  // Quote-choice cases: a single quote only, both kinds of quote, and backslashes.
  docs.push_back(R"({"it's": "say \"hi\"", "both": "'\"", "q": ["'", "\"", "\\"]})");
  docs.push_back(R"([true, false, null, -0.0, 1e-7, {"x": [{}]}])");
  // In repr mode the oracle prints Python's repr of the decoded value, compared directly with
  // json::repr rather than through the ok/error framing.
  const auto answers = ask_python("repr", docs);
  for (std::size_t i = 0; i < docs.size(); ++i) {
    EXPECT_EQ(json::repr(json::parse(docs[i])), answers[i]) << docs[i].substr(0, 200);
  }
}

TEST(JsonDifferentialTest, ReprTextAndBytesMatchPython) {
  std::vector<std::string> texts = {"",
                                    "plain",
                                    "it's",
                                    "say \"hi\"",
                                    "'\"",
                                    "\\'",
                                    "a\\b",
                                    "\n\r\t\x0b\x0c",
                                    std::string("\0\x01\x1f\x7f", 4),
                                    "\xC2\x80\xC2\x9F\xC3\xA9",
                                    "\xF0\x9F\x98\x80 \xE2\x82\xAC",
                                    "\xED\xA0\x80 lone",
                                    "\xED\xBF\xBF"};
  // The texts go as raw bytes, encoded surrogate forms included.
  const auto text_answers = ask_python("text", texts);
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(json::repr_text(texts[i]), text_answers[i]) << i;

  std::mt19937 random(11);
  std::vector<std::string> blobs = {"", "it's", "\"'", "id,name\r\nA1,first\r\n"};
  for (int i = 0; i < 300; ++i) {
    std::string blob;
    const int length = static_cast<int>(random() % 12);
    for (int k = 0; k < length; ++k) {
      const unsigned r = random() % 4;
      blob.push_back(static_cast<char>(r == 0 ? random() % 256 : r == 1 ? "'\"\\"[random() % 3] : 32 + random() % 95));
    }
    blobs.push_back(blob);
  }
  const auto blob_answers = ask_python("bytes", blobs);
  for (std::size_t i = 0; i < blobs.size(); ++i) EXPECT_EQ(json::repr_bytes(blobs[i]), blob_answers[i]) << i;
}

// Texts with bytes that are not UTF-8, as a failure message quoting a command-line value
// holds them, written as Python writes the text decoded with surrogate escapes: in values
// and in keys, which sort by the escapes' code points. No text holds an encoded surrogate
// (ED A0..ED BF): in a value's text that is the lone surrogate a \u escape left.
TEST(JsonDifferentialTest, UndecodableBytesAreWrittenAsPythonWritesTheirSurrogateEscapes) {
  const unsigned char edges[] = {0x41, 0x7A, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xC3, 0xA9,
                                 0xDF, 0xE0, 0xE2, 0x82, 0xAC, 0xED, 0xEE, 0xEF, 0xF0, 0xF4, 0xF5, 0xFE, 0xFF};
  // Finds ED followed by a byte of A0 or above, the encoded surrogates the test leaves out.
  const auto holds_encoded_surrogate = [](const std::string& text) {
    for (std::size_t k = 0; k + 1 < text.size(); ++k) {
      if (text[k] == '\xED' && static_cast<unsigned char>(text[k + 1]) >= 0xA0) return true;
    }
    return false;
  };
  std::mt19937 random(17);
  std::vector<std::vector<std::string>> texts_of_items = {
      {"\xFF\xFE"
       "ab",
       "plain", "\xE2\x82", "\xE2\x82\xAC", "\xC3"}};
  while (texts_of_items.size() < 400) {
    std::vector<std::string> texts;
    for (int t = 0; t < 6; ++t) {
      // Each text is 0 to 6 bytes taken from the edge table.
      std::string text(random() % 7, 'x');
      for (char& c : text) c = static_cast<char>(edges[random() % std::size(edges)]);
      if (holds_encoded_surrogate(text)) continue;
      // Duplicates are dropped so the keys of one object are distinct and each side has one member
      // per text.
      if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.push_back(text);
    }
    // An item is kept only if at least one text was left.
    if (!texts.empty()) texts_of_items.push_back(texts);
  }
  std::vector<std::string> items;
  for (const auto& texts : texts_of_items) {
    std::string item;
    // The texts of one item are joined by NUL bytes for the oracle to split; the edge table holds
    // no zero byte, so the separator never occurs inside a text.
    for (std::size_t t = 0; t < texts.size(); ++t) item += (t > 0 ? std::string(1, '\0') : "") + texts[t];
    items.push_back(item);
  }
  const auto answers = ask_python("escaped", items);
  for (std::size_t i = 0; i < items.size(); ++i) {
    json::Value::Object keys;
    json::Value::Array texts;
    for (const std::string& text : texts_of_items[i]) {
      // Each text is both a key and its own value.
      keys.emplace_back(text, json::Value(text));
      texts.emplace_back(text);
    }
    // Built directly rather than parsed, since the reader refuses text that is not UTF-8.
    const json::Value value(
        json::Value::Object{{"keys", json::Value(std::move(keys))}, {"texts", json::Value(std::move(texts))}});
    EXPECT_EQ(json::dump_pretty(value), answers[i]) << json::repr_bytes(items[i]);
  }
}

std::string our_decode(const std::string& bytes) {
  try {
    // Only InvalidValueError is caught; success gives "ok" to match the oracle's decode answer.
    utf8::validate_strict(bytes);
  } catch (const vellox::InvalidValueError& e) {
    return std::string("error\n") + e.what();
  }
  return "ok";
}

TEST(JsonDifferentialTest, StrictUtf8CheckAgreesWithPythonsDecoder) {
  std::vector<std::string> samples = {
      "",
      "ascii only",
      "\xEF\xBB\xBF"
      "bom",
      "\xC2\x80",
      "\xC1\xBF",
      "\xE0\x9F\xBF",
      "\xE0\xA0\x80",
      "\xED\x9F\xBF",
      "\xED\xA0\x80",
      "\xED\xBF\xBF",
      "\xF0\x8F\xBF\xBF",
      "\xF0\x90\x80\x80",
      "\xF4\x8F\xBF\xBF",
      "\xF4\x90\x80\x80",
      "\xF5",
      "\xFF\xFE",
      "\x80",
      "\xE2\x82",
      "\xE2\x82\xAC",
      "\xF0\x9F\x98",
      "\xF0\x9F",
      "\xF0\x9F\x41",
      "\xE2\x41\x41",
      std::string(20, 'a') + "\xE9t\xE9",
  };
  // Random short runs over bytes that sit on the boundaries of the encoding.
  const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF};
  std::mt19937 random(3);
  for (int i = 0; i < 3000; ++i) {
    // Each sample is 0 to 10 bytes from the edge table.
    std::string s(random() % 11, 'x');
    for (char& c : s) c = static_cast<char>(edges[random() % std::size(edges)]);
    samples.push_back(s);
  }
  const auto answers = ask_python("decode", samples);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The failure message shows the sample through repr_bytes so undecodable bytes print readably.
    EXPECT_EQ(our_decode(samples[i]), answers[i]) << json::repr_bytes(samples[i]);
  }
}

}  // namespace
