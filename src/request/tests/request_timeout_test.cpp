/*
 * Checks that request_timeout_seconds turns the --request_timeout value into a positive finite
 * number of seconds, and that it refuses anything else with an InvalidValueError naming the option
 * and the text.
 */
#include "src/request/request_timeout.h"

#include <gtest/gtest.h>

#include "src/common/failures.h"

namespace {

TEST(RequestTimeout, TurnsTheOptionValueIntoSeconds) {
  EXPECT_EQ(request::request_timeout_seconds(cli::Value(60LL)), 60.0);
  // An option value that holds nothing gives the default of 60 seconds.
  EXPECT_EQ(request::request_timeout_seconds(cli::Value()), 60.0);
  const std::pair<const char*, double> accepted[] = {
      {"30", 30.0}, {"0.5", 0.5}, {" 2.25\t", 2.25}, {"+3", 3.0}, {"1e1", 10.0}, {".5", 0.5}, {"1e-3", 0.001},
  };
  for (const auto& [text, seconds] : accepted) {
    EXPECT_EQ(request::request_timeout_seconds(cli::Value(std::string(text))), seconds) << text;
  }
}

TEST(RequestTimeout, RefusesWhatIsNoPositiveFiniteNumber) {
  // Parsing is strict: hexadecimal, trailing units, a decimal comma and a doubled sign are
  // refused, not read in part.
  for (const char* text :
       {"", "   ", "abc", "0", "-1", "0.0", "nan", "inf", "-inf", "1e400", "0x10", "10s", "1,5", "++1"}) {
    try {
      request::request_timeout_seconds(cli::Value(std::string(text)));
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const vellox::InvalidValueError& error) {
      EXPECT_NE(std::string(error.what()).find("--request_timeout"), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("'" + std::string(text) + "'"), std::string::npos) << error.what();
    }
  }
  // Integer values are checked too, and a list value counts as no number.
  EXPECT_THROW(request::request_timeout_seconds(cli::Value(0LL)), vellox::InvalidValueError);
  EXPECT_THROW(request::request_timeout_seconds(cli::Value(std::vector<std::string>{"1"})), vellox::InvalidValueError);
}

}  // namespace
