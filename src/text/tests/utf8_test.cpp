/*
 * Checks strict fault detection and its messages, lossless decoding and its round trip, wtf8
 * handling of lone surrogates, and decoding backwards from an end position. The fault messages are
 * compared word for word with the strict decoder's wording.
 */
#include "src/text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace vellox::text {
namespace {

// Returns "valid" when no fault is found, so valid and faulty cases share one table.
std::string fault_message(std::string_view bytes) {
  const auto fault = find_fault(bytes);
  return fault ? describe_fault(bytes, *fault) : "valid";
}

// In a multi-byte fault the last position named is the last good byte, not the bad one. For E2 82
// 'x' the fault is "position 0-1".
TEST(Utf8, StrictFaultsNameTheBadSequence) {
  const struct {
    std::string bytes;
    std::string message;
  } cases[] = {
      {"plain \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "valid"},
      {"\xFF", "'utf-8' codec can't decode byte 0xff in position 0: invalid start byte"},
      {"ab\xC0\xAF", "'utf-8' codec can't decode byte 0xc0 in position 2: invalid start byte"},
      {"\xED\xA0\x80", "'utf-8' codec can't decode byte 0xed in position 0: invalid continuation byte"},
      {"\xE0\x80\x80", "'utf-8' codec can't decode byte 0xe0 in position 0: invalid continuation byte"},
      {"\xF4\x90\x80\x80", "'utf-8' codec can't decode byte 0xf4 in position 0: invalid continuation byte"},
      {"\xE2\x82x", "'utf-8' codec can't decode bytes in position 0-1: invalid continuation byte"},
      {"0123456789\xE2\x82", "'utf-8' codec can't decode bytes in position 10-11: unexpected end of data"},
      {"\xF0", "'utf-8' codec can't decode byte 0xf0 in position 0: unexpected end of data"},
  };
  for (const auto& c : cases) EXPECT_EQ(fault_message(c.bytes), c.message) << c.message;
}

TEST(Utf8, LosslessDecodingRoundTripsEveryPairOfBytes) {
  for (unsigned a = 0; a < 256; ++a) {
    for (unsigned b = 0; b < 256; ++b) {
      // Each pair is followed by a truncated E2 82, so every string ends in an unfinished
      // sequence. A pair can also join with it or stop it.
      const std::string bytes{static_cast<char>(a), static_cast<char>(b), '\xE2', '\x82'};
      const std::u32string decoded = decode_lossless(bytes);
      ASSERT_EQ(encode_lossless(decoded), bytes) << a << " " << b;
      // lossless_length must count exactly the code points decode_lossless produces.
      ASSERT_EQ(lossless_length(bytes), decoded.size()) << a << " " << b;
    }
  }
}

TEST(Utf8, LosslessDecodingEscapesEachUndecodableByte) {
  // FF is no start byte. ED A0 80 is an encoded surrogate, which strict form refuses, so each of
  // its bytes is escaped alone. C3 A9 decodes as U+00E9.
  EXPECT_EQ(decode_lossless("a\xFF\xED\xA0\x80\xC3\xA9"), (std::u32string{U'a', 0xDCFF, 0xDCED, 0xDCA0, 0xDC80, 0xE9}));
}

TEST(Utf8, Wtf8FormKeepsLoneSurrogates) {
  const std::string high = "\xED\xA0\x80";
  // Strict form, the default, refuses the encoded surrogate.
  EXPECT_EQ(decode_at(high, 0).size, 0u);
  const CodePoint kept = decode_at(high, 0, Form::wtf8);
  EXPECT_EQ(kept.value, 0xD800u);
  EXPECT_EQ(kept.size, 3u);
  std::string written;
  append_utf8(written, 0xD800);
  EXPECT_EQ(written, high);
  EXPECT_EQ(decode_at("\xE0\x80\x80", 0, Form::wtf8).size, 0u);  // overlong stays refused
}

TEST(Utf8, DecodeBeforeFindsOnlyAWholeLastCodePoint) {
  const std::string text = "a\xE2\x82\xAC";
  EXPECT_EQ(decode_before(text, 4).value, 0x20ACu);
  EXPECT_EQ(decode_before(text, 4).size, 3u);
  // The bytes before position 3 end in E2 82, a sequence that is not whole, so nothing is found.
  EXPECT_EQ(decode_before(text, 3).size, 0u);
  EXPECT_EQ(decode_before(text, 1).value, U'a');
}

}  // namespace
}  // namespace vellox::text
