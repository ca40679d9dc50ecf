/*
 * Checks repr against the Python-style reprs it is meant to match. These cover quote choice,
 * escapes of controls and of non-printable code points at each width, kept printable non-ASCII,
 * and surrogate escapes of bad bytes. Further checks cover the wtf8 form with hex escapes and the
 * bytes repr, which keeps only printable ASCII.
 */
#include "src/text/repr.h"

#include <gtest/gtest.h>

#include <string>

namespace vellox::text {
namespace {

TEST(Repr, QuotesAndEscapesAsPython) {
  const struct {
    std::string text;
    std::string repr;
  } cases[] = {
      {"plain", "'plain'"},
      {"it's", "\"it's\""},
      {"both ' and \"", "'both \\' and \"'"},
      {"back\\slash\t\n\r", "'back\\\\slash\\t\\n\\r'"},
      {"\x01\x7F", "'\\x01\\x7f'"},
      {"\xC2\x85", "'\\x85'"},
      {"no\xC2\xA0"
       "break",
       "'no\\xa0break'"},
      {"soft\xC2\xAD"
       "hyphen",
       "'soft\\xadhyphen'"},
      {"line\xE2\x80\xA8sep", "'line\\u2028sep'"},
      {"\xEF\xBB\xBF"
       "bom",
       "'\\ufeffbom'"},
      {"\xF3\xA0\x80\x81", "'\\U000e0001'"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "'caf\xC3\xA9 \xE2\x82\xAC'"},
      {"bad\xFF", "'bad\\udcff'"},
  };
  // Each case is checked twice, from the UTF-8 bytes and from their lossless decoding, so both
  // overloads must give the same text.
  for (const auto& c : cases) {
    EXPECT_EQ(repr(c.text), c.repr) << c.repr;
    EXPECT_EQ(repr(decode_lossless(c.text)), c.repr) << c.repr;
  }
}

TEST(Repr, Wtf8TextShowsSurrogatesAndCanShowBadBytesAsBytes) {
  EXPECT_EQ(repr("\xED\xA0\x80x\xFF", Form::wtf8, BadByte::hex_escape), "'\\ud800x\\xff'");
  // Strict form refuses an encoded surrogate, so each of its three bytes becomes its own surrogate
  // escape.
  EXPECT_EQ(repr("\xED\xA0\x80", Form::strict), "'\\udced\\udca0\\udc80'");
}

TEST(Repr, BytesShowOnlyPrintableAscii) {
  // The length 5 is given explicitly so the embedded NUL is kept. Double quotes are chosen because
  // the text holds a single quote.
  EXPECT_EQ(repr_bytes(std::string("a'\0\xFF\t", 5)), "b\"a'\\x00\\xff\\t\"");
  EXPECT_EQ(repr_bytes("\xC3\xA9"), "b'\\xc3\\xa9'");
}

}  // namespace
}  // namespace vellox::text
