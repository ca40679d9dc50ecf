// Compares the reader's Unicode tables with Python's str methods over every code point:
// lower case (keys), white space (stripping and indentation) and printability (messages).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ini/errors.h"
#include "ini/unicode_text.h"

namespace {

using ini::text::append_code_point;

constexpr char32_t kLastCodePoint = 0x10FFFF;

bool is_surrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

std::string run_python(const std::string& program) {
  const std::string command = std::string(VELLOX_PYTHON) + " -c \"" + program + "\"";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string output;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  EXPECT_EQ(pclose(pipe), 0);
  return output;
}

// One character per code point (surrogates left out): '1' where the property holds.
std::string python_flags(const std::string& method) {
  return run_python(
      "import sys; sys.stdout.write(''.join('1' if chr(c)." + method +
      "() else '0' for c in range(0x110000) if not 0xD800 <= c <= 0xDFFF))");
}

std::size_t first_difference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

TEST(UnicodeText, LowerCaseMatchesPythonForEveryCodePoint) {
  // Each code point's lower case, followed by a NUL byte.
  const std::string expected = run_python(
      "import sys; sys.stdout.buffer.write(b''.join(chr(c).lower().encode() + bytes(1)"
      " for c in range(0x110000) if not 0xD800 <= c <= 0xDFFF))");
  std::string actual;
  for (char32_t code = 0; code <= kLastCodePoint; ++code) {
    if (is_surrogate(code)) continue;
    std::string one;
    append_code_point(one, code);
    actual += ini::text::to_lower(one);
    actual += '\0';
  }
  ASSERT_EQ(actual.size(), expected.size()) << "first difference at byte " << first_difference(actual, expected);
  EXPECT_TRUE(actual == expected) << "first difference at byte " << first_difference(actual, expected);
}

TEST(UnicodeText, LowerCaseGivesTheFinalSigmaWhereAWordEnds) {
  const struct {
    const char* text;
    const char* lowered;
  } cases[] = {
      {"ΟΔΟΣ", "οδος"},
      {"Σ", "σ"},
      {"AΣ", "aς"},
      {"AΣB", "aσb"},
      {"A.Σ", "a.ς"},
      {"1Σ", "1σ"},
      {"AΣ.", "aς."},
      {"AΣ.B", "aσ.b"},
      {"AΣ́", "aς́"},
      {"ΣΑ", "σα"},
      {"KEY_İ", "key_i̇"},
      {"ΣΣ", "σς"},
  };
  for (const auto& c : cases) EXPECT_EQ(ini::text::to_lower(c.text), c.lowered) << c.text;
}

TEST(UnicodeText, SpaceAndPrintableMatchPythonForEveryCodePoint) {
  const std::string spaces = python_flags("isspace");
  const std::string printable = python_flags("isprintable");
  std::string my_spaces;
  std::string my_printable;
  for (char32_t code = 0; code <= kLastCodePoint; ++code) {
    if (is_surrogate(code)) continue;
    my_spaces += ini::text::is_space(code) ? '1' : '0';
    my_printable += ini::text::is_printable(code) ? '1' : '0';
  }
  EXPECT_EQ(first_difference(my_spaces, spaces), spaces.size());
  EXPECT_EQ(first_difference(my_printable, printable), printable.size());
  EXPECT_EQ(my_spaces.size(), spaces.size());
}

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
      ADD_FAILURE() << "accepted " << c.message;
    } catch (const ini::Error& refusal) {
      EXPECT_EQ(std::string(refusal.what()), c.message);
    }
  }
  EXPECT_NO_THROW(ini::text::check_utf8("\xf0\x9f\x98\x80 \xe2\x82\xac \xc3\xa4 \xf4\x8f\xbf\xbf"));
}

}  // namespace
