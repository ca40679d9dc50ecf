// Compares the reader's Unicode tables with Python's str methods over every code point:
// lower case (keys), white space (stripping and indentation) and printability (messages).
#include "src/ini/unicode_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ini/errors.h"
#include "tests/support/python_oracle.h"

namespace {

using ini::text::append_code_point;

constexpr char32_t kLastCodePoint = 0x10FFFF;

// Surrogates are skipped in every loop here, because valid UTF-8 cannot hold them.
bool is_surrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

constexpr const char* kOracle = "src/text/tests/text_oracle.py";

// Length of the common prefix of a and b, which equals the shorter size when one is a prefix of
// the other.
std::size_t first_difference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

TEST(UnicodeText, LowerCaseMatchesPythonForEveryCodePoint) {
  // Every code point, each followed by a NUL byte, in texts of a few thousand each.
  std::vector<std::string> texts;
  // 0x110000 / 0x1000 gives 272 texts, and the one starting at 0xD000 holds only 0x800 code points
  // because the surrogates are skipped. The NUL after each code point keeps context rules such as
  // the final sigma from depending on the neighbouring code point.
  for (char32_t first = 0; first <= kLastCodePoint; first += 0x1000) {
    std::string text;
    for (char32_t code = first; code < first + 0x1000; ++code) {
      if (is_surrogate(code)) continue;
      append_code_point(text, code);
      text += '\0';
    }
    texts.push_back(text);
  }
  // One expected lowered text per input text, in the same order.
  const std::vector<std::string> expected = vellox::test::ask_python_oracle(kOracle, texts, {"lower"});
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string actual = ini::text::to_lower(texts[i]);
    // Reports only the text index and the first differing byte, because the texts run to thousands
    // of bytes.
    EXPECT_TRUE(actual == expected[i]) << "text " << i << ", first difference at byte "
                                       << first_difference(actual, expected[i]);
  }
}

// A sigma after a letter becomes final when no letter follows ("AΣ", "AΣ.", "A.Σ", "AΣ́"). It
// stays plain after a digit ("1Σ") or when a letter follows past a dot ("AΣ.B"). "KEY_İ" shows
// that the lowered text can be longer than its input.
TEST(UnicodeText, LowerCaseGivesTheFinalSigmaWhereAWordEnds) {
  const struct {
    const char* text;
    const char* lowered;
  } cases[] = {
      {"ΟΔΟΣ", "οδος"}, {"Σ", "σ"},       {"AΣ", "aς"}, {"AΣB", "aσb"}, {"A.Σ", "a.ς"},     {"1Σ", "1σ"},
      {"AΣ.", "aς."},   {"AΣ.B", "aσ.b"}, {"AΣ́", "aς́"}, {"ΣΑ", "σα"},   {"KEY_İ", "key_i̇"}, {"ΣΣ", "σς"},
  };
  for (const auto& c : cases) EXPECT_EQ(ini::text::to_lower(c.text), c.lowered) << c.text;
}

TEST(UnicodeText, SpaceAndPrintableMatchPythonForEveryCodePoint) {
  // One byte per code point: bit 1 printable, bit 2 white space.
  const std::string classes = vellox::test::ask_python_oracle(kOracle, {""}, {"classes"})[0];
  // The table covers every code point, surrogates included, so classes[code] below stays in range.
  ASSERT_EQ(classes.size(), kLastCodePoint + 1);
  std::string mine;
  std::string python;
  for (char32_t code = 0; code <= kLastCodePoint; ++code) {
    if (is_surrogate(code)) continue;
    // << binds tighter than |, so a printable space gives 1 | 2 = 3 and a non-printable non-space
    // gives 0.
    mine += static_cast<char>(ini::text::is_printable(code) | ini::text::is_space(code) << 1);
    python += static_cast<char>(classes[code] & 3);
  }
  // Passes only if the strings match in full. A reported index counts only non-surrogate code
  // points, so above 0xDFFF add 0x800 to get the code point.
  EXPECT_EQ(first_difference(mine, python), python.size());
}

// A text with a single quote and no double quote is put in double quotes. With both kinds, it is
// put in single quotes and its single quote is escaped.
TEST(UnicodeText, QuotesTextsAsTheMessagesShowThem) {
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"plain", "'plain'"},
      {"it's", "\"it's\""},
      {"both ' and \"", "'both \\' and \"'"},
      {"tab\there\r\n", "'tab\\there\\r\\n'"},
      {"back\\slash", "'back\\\\slash'"},
      {std::string("nul\0", 4) + "\x7f", "'nul\\x00\\x7f'"},
      {"\xc3\xa4 \xc2\xa0 \xef\xbb\xbf \xf3\xa0\x80\x81", "'\xc3\xa4 \\xa0 \\ufeff \\U000e0001'"},
  };
  for (const auto& c : cases) EXPECT_EQ(ini::text::quoted(c.text), c.quoted) << c.text;
}

// The last two cases report positions from the start of the unfinished tail, because check_utf8
// describes that tail alone: 0-2 rather than 3-5, and 0 rather than 1.
TEST(UnicodeText, RefusesBytesThatAreNotUtf8InTheDecodersWords) {
  const struct {
    std::string bytes;
    std::string message;
  } cases[] = {
      {"ok \xff", "'utf-8' codec can't decode byte 0xff in position 3: invalid start byte"},
      {"\xc0\xaf", "'utf-8' codec can't decode byte 0xc0 in position 0: invalid start byte"},
      {"ab\xe2\x82(", "'utf-8' codec can't decode bytes in position 2-3: invalid continuation byte"},
      {"\xed\xa0\x80", "'utf-8' codec can't decode byte 0xed in position 0: invalid continuation byte"},
      {"\xe0\x80\x80", "'utf-8' codec can't decode byte 0xe0 in position 0: invalid continuation byte"},
      {"\xf4\x90\x80\x80", "'utf-8' codec can't decode byte 0xf4 in position 0: invalid continuation byte"},
      {"abc\xf0\x9f\x98", "'utf-8' codec can't decode bytes in position 0-2: unexpected end of data"},
      {"x\xc3", "'utf-8' codec can't decode byte 0xc3 in position 0: unexpected end of data"},
  };
  for (const auto& c : cases) {
    try {
      ini::text::check_utf8(c.bytes);
      // Reached only when check_utf8 threw nothing.
      ADD_FAILURE() << "accepted " << c.message;
    } catch (const ini::Error& refusal) {
      EXPECT_EQ(std::string(refusal.what()), c.message);
    }
  }
  // Valid two-, three- and four-byte sequences must all pass.
  EXPECT_NO_THROW(ini::text::check_utf8("\xf0\x9f\x98\x80 \xe2\x82\xac \xc3\xa4 \xf4\x8f\xbf\xbf"));
}

}  // namespace
