/*
 * Checks three request helpers with fixed inputs and exact expected results: header_text turns any
 * bytes into header text, request_timeout_seconds turns the --request_timeout option value into
 * seconds, and fill_template puts named values into a string. The tests share no state and can run
 * in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/failures.h"
#include "json/json.h"
#include "request/header_text.h"
#include "request/request_timeout.h"
#include "request/template_fill.h"

namespace {

TEST(HeaderText, KeepsUtf8AndEscapesEveryOtherByteLosslessly) {
  // Valid UTF-8, here a two-byte letter, passes through byte for byte.
  EXPECT_EQ(request::header_text("attachment; filename=r\xc3\xa9.csv"), "attachment; filename=r\xc3\xa9.csv");
  // 0xff alone, then a truncated three-byte sequence before an ASCII letter.
  const std::string text = request::header_text("a\xff\xe2\x82z");
  // Each byte that is not part of valid UTF-8 becomes its own three-byte sequence, and the ASCII
  // letter after the cut sequence is kept as is.
  EXPECT_EQ(text, "a\xed\xb3\xbf\xed\xb3\xa2\xed\xb2\x82z");
  EXPECT_EQ(json::dump_pretty(json::Value(text)), R"("a\udcff\udce2\udc82z")");
  // An encoded surrogate in the input is not UTF-8 either, so it cannot be confused with
  // an escaped byte.
  EXPECT_EQ(request::header_text("\xed\xb3\xbf"), "\xed\xb3\xad\xed\xb2\xb3\xed\xb2\xbf");
}

TEST(RequestTimeout, TurnsTheOptionValueIntoSeconds) {
  // An integer value is taken as whole seconds, and a value with nothing set falls back to 60.
  EXPECT_EQ(request::request_timeout_seconds(cli::Value(60LL)), 60.0);
  EXPECT_EQ(request::request_timeout_seconds(cli::Value()), 60.0);
  // Text may carry surrounding whitespace, a plus sign, an exponent or a leading dot.
  const std::pair<const char*, double> accepted[] = {
      {"30", 30.0}, {"0.5", 0.5}, {" 2.25\t", 2.25}, {"+3", 3.0}, {"1e1", 10.0}, {".5", 0.5}, {"1e-3", 0.001},
  };
  for (const auto& [text, seconds] : accepted) {
    EXPECT_EQ(request::request_timeout_seconds(cli::Value(std::string(text))), seconds) << text;
  }
}

TEST(RequestTimeout, RefusesWhatIsNoPositiveFiniteNumber) {
  // Each of these must throw: empty, blank, zero, negative, not finite, beyond a double's range,
  // hexadecimal, with a unit, with a comma, or signed twice.
  for (const char* text : {"", "   ", "abc", "0", "-1", "0.0", "nan", "inf", "-inf", "1e400", "0x10", "10s", "1,5",
                           "++1"}) {
    try {
      request::request_timeout_seconds(cli::Value(std::string(text)));
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const vellox::InvalidValueError& error) {
      // The message must name the option and quote the refused text in single quotes, empty text
      // included.
      EXPECT_NE(std::string(error.what()).find("--request_timeout"), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("'" + std::string(text) + "'"), std::string::npos) << error.what();
    }
  }
  // An integer zero is refused as well, and so is a list value, whatever it holds.
  EXPECT_THROW(request::request_timeout_seconds(cli::Value(0LL)), vellox::InvalidValueError);
  EXPECT_THROW(request::request_timeout_seconds(cli::Value(std::vector<std::string>{"1"})), vellox::InvalidValueError);
}

TEST(FillTemplate, ReplacesKnownPlacesOnceAndLeavesOtherBraces) {
  // Every known place is replaced, wherever it stands in the text.
  EXPECT_EQ(request::fill_template("{media_type}; version={api_version}",
                                   {{"media_type", "text/csv"}, {"api_version", "3.2"}}),
            "text/csv; version=3.2");
  EXPECT_EQ(request::fill_template("https://{host}/api/", {{"host", "h:8443"}}), "https://h:8443/api/");
  // A value that itself looks like a place is not filled again.
  EXPECT_EQ(request::fill_template("Bearer {access_token}", {{"access_token", "{access_token}"}}),
            "Bearer {access_token}");
  // Unknown names and a brace that is never closed are copied unchanged.
  EXPECT_EQ(request::fill_template("{x} {unknown} {", {{"x", "1"}}), "1 {unknown} {");
}

}  // namespace
