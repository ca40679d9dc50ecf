#include "src/request/header_text.h"

#include <gtest/gtest.h>

#include "src/json/json.h"

namespace {

TEST(HeaderText, KeepsUtf8AndEscapesEveryOtherByteLosslessly) {
  EXPECT_EQ(request::header_text("attachment; filename=r\xc3\xa9.csv"), "attachment; filename=r\xc3\xa9.csv");
  // 0xff alone, then a truncated three-byte sequence before an ASCII letter.
  const std::string text = request::header_text("a\xff\xe2\x82z");
  EXPECT_EQ(text, "a\xed\xb3\xbf\xed\xb3\xa2\xed\xb2\x82z");
  EXPECT_EQ(json::dump_pretty(json::Value(text)), R"("a\udcff\udce2\udc82z")");
  // An encoded surrogate in the input is not UTF-8 either, so it cannot be confused with
  // an escaped byte.
  EXPECT_EQ(request::header_text("\xed\xb3\xbf"), "\xed\xb3\xad\xed\xb2\xb3\xed\xb2\xbf");
}

}  // namespace
