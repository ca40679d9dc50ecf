/*
 * Checks that fill_template replaces each known {name} once with its value and leaves every other
 * brace as it is.
 */
#include "src/request/template_fill.h"

#include <gtest/gtest.h>

namespace {

TEST(FillTemplate, ReplacesKnownPlacesOnceAndLeavesOtherBraces) {
  EXPECT_EQ(request::fill_template("{media_type}; version={api_version}",
                                   {{"media_type", "text/csv"}, {"api_version", "3.2"}}),
            "text/csv; version=3.2");
  // Values containing a colon or other punctuation are put in verbatim.
  EXPECT_EQ(request::fill_template("https://{host}/api/", {{"host", "h:8443"}}), "https://h:8443/api/");
  // A value that itself looks like a place is not filled again.
  EXPECT_EQ(request::fill_template("Bearer {access_token}", {{"access_token", "{access_token}"}}),
            "Bearer {access_token}");
  // An unknown name and a lone opening brace survive untouched.
  EXPECT_EQ(request::fill_template("{x} {unknown} {", {{"x", "1"}}), "1 {unknown} {");
}

}  // namespace
