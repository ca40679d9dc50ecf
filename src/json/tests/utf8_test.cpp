/*
 * Checks utf8::validate_strict against the decoder's messages and utf8::code_points on counting.
 * refusal returns the InvalidValueError text or "(accepted)", so accepted and refused inputs share
 * one comparison. A leading byte-order mark and NUL bytes are valid and are accepted as they
 * stand.
 */
#include "src/json/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "src/common/failures.h"

namespace {

std::string refusal(std::string_view bytes) {
  try {
    utf8::validate_strict(bytes);
  } catch (const vellox::InvalidValueError& e) {
    return e.what();
  }
  return "(accepted)";
}

TEST(Utf8Test, AcceptsValidTextAndKeepsLeadingBom) {
  for (std::string_view ok :
       {std::string_view(""), std::string_view("plain ascii, long enough for words"), std::string_view("\xEF\xBB\xBFx"),
        std::string_view("\xC2\x80\xDF\xBF"), std::string_view("\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF"),
        std::string_view("\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"), std::string_view("\0nul", 4)}) {
    // The NUL sample needs its explicit length of 4, since a string_view built from the bare
    // literal would stop at the NUL.
    EXPECT_EQ(refusal(ok), "(accepted)");
  }
}

TEST(Utf8Test, RefusalMessages) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xFF", "'utf-8' codec can't decode byte 0xff in position 0: invalid start byte"},
      {"abcdefghij\x80", "'utf-8' codec can't decode byte 0x80 in position 10: invalid start byte"},
      {"\xC0\x80", "'utf-8' codec can't decode byte 0xc0 in position 0: invalid start byte"},
      {"\xF5\x80\x80\x80", "'utf-8' codec can't decode byte 0xf5 in position 0: invalid start byte"},
      {"\xE0\x80\x80", "'utf-8' codec can't decode byte 0xe0 in position 0: invalid continuation byte"},
      {"\xED\xA0\x80", "'utf-8' codec can't decode byte 0xed in position 0: invalid continuation byte"},
      {"\xF4\x90\x80\x80", "'utf-8' codec can't decode byte 0xf4 in position 0: invalid continuation byte"},
      {"\xF0\x90\x41", "'utf-8' codec can't decode bytes in position 0-1: invalid continuation byte"},
      {"x\xE2\x82", "'utf-8' codec can't decode bytes in position 1-2: unexpected end of data"},
      {"\xE2", "'utf-8' codec can't decode byte 0xe2 in position 0: unexpected end of data"},
  };
  for (const auto& [bytes, message] : cases) {
    // When the sequence breaks after its first byte, the message names the range read so far, as
    // in position 0-1; a sequence cut short by the end of input is reported as unexpected end of
    // data rather than as a bad continuation.
    EXPECT_EQ(refusal(bytes), message);
  }
}

TEST(Utf8Test, CodePoints) {
  EXPECT_EQ(utf8::code_points(""), 0u);
  EXPECT_EQ(utf8::code_points("abc"), 3u);
  // Nine bytes give three code points, since the count goes by characters, not bytes.
  EXPECT_EQ(utf8::code_points("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), 3u);
}

}  // namespace
