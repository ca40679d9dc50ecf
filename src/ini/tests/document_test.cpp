#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ini/document.h"

namespace {

using ini::Document;
using ini::Items;

TEST(ParseBoolean, ReadsTheEightWordsInAnyLetterCase) {
  const struct {
    const char* word;
    std::optional<bool> meaning;
  } cases[] = {
      {"1", true},     {"yes", true},   {"TRUE", true},  {"On", true},   {"0", false},
      {"no", false},   {"False", false}, {"oFF", false}, {"", std::nullopt},
      {"y", std::nullopt}, {"2", std::nullopt}, {" yes", std::nullopt}, {"yes ", std::nullopt},
      {"enabled", std::nullopt}, {"truee", std::nullopt}, {"\xc4\xb0", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ini::parse_boolean(c.word), c.meaning) << '"' << c.word << '"';
}

std::string refusal_of(std::string_view text, std::string_view source) {
  try {
    Document::parse(text, source);
  } catch (const ini::Error& refusal) {
    return refusal.what();
  }
  return "(accepted)";
}

TEST(DocumentParse, RefusesFilesWithMessagesThatNameTheLine) {
  const struct {
    const char* text;
    const char* source;
    const char* message;
  } cases[] = {
      {"host = x\n[arguments]\n", "vellox_api_client.cfg",
       "File contains no section headers.\nfile: 'vellox_api_client.cfg', line: 1\n'host = x\\n'"},
      {"[a]\n[b]\n[a]\n", "<string>",
       "While reading from '<string>' [line  3]: section 'a' already exists"},
      {"[a]\nKey = 1\n\n\n\n\n\n\n\n\nKEY = 2", "f.cfg",
       "While reading from 'f.cfg' [line 11]: option 'key' in section 'a' already exists"},
      {"[a]\nno delimiter\nk = v\n= empty key\n", "f.cfg",
       "Source contains parsing errors: 'f.cfg'\n\t[line  2]: 'no delimiter\\n'\n\t[line  4]: '= empty key\\n'"},
      {"[a]\n[]", "f.cfg", "Source contains parsing errors: 'f.cfg'\n\t[line  2]: '[]'"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal_of(c.text, c.source), c.message) << c.text;
}

TEST(DocumentParse, DefaultSourceNameIsString) {
  EXPECT_EQ(refusal_of("x = 1", "<string>"),
            "File contains no section headers.\nfile: '<string>', line: 1\n'x = 1'");
  EXPECT_THROW(Document::parse("x = 1"), ini::Error);
}

constexpr const char* kSample =
    "[DEFAULT]\n"
    "root = /srv\n"
    "port = 1\n"
    "[arguments]\n"
    "Host = example\n"
    "port = 2\n"
    "path = %(root)s/api\n"
    "broken = %(nowhere)s\n"
    "percent = 5%\n"
    "last = ok\n"
    "[logging]\n"
    "log_level = INFO\n";

TEST(Document, ListsSectionsInFileOrderWithoutDefault) {
  const Document document = Document::parse(kSample);
  EXPECT_EQ(document.sections(), (std::vector<std::string>{"arguments", "logging"}));
  EXPECT_TRUE(document.has_section("arguments"));
  EXPECT_FALSE(document.has_section("Arguments"));
  EXPECT_FALSE(document.has_section("DEFAULT"));
  EXPECT_TRUE(document.items("missing").empty());
}

TEST(Document, ItemsLenientSkipsAndReportsValuesThatCannotBeExpanded) {
  const Document document = Document::parse(kSample);
  std::vector<std::pair<std::string, std::string>> refused;
  const Items items = document.items_lenient(
      "arguments", [&refused](const std::string& key, const std::string& message) {
        refused.emplace_back(key, message);
      });
  EXPECT_EQ(items, (Items{{"root", "/srv"}, {"port", "2"}, {"host", "example"},
                          {"path", "/srv/api"}, {"last", "ok"}}));
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].first, "broken");
  EXPECT_EQ(refused[0].second,
            "Bad value substitution: option 'broken' in section 'arguments' contains an "
            "interpolation key 'nowhere' which is not a valid option name. Raw value: "
            "'%(nowhere)s'");
  EXPECT_EQ(refused[1].first, "percent");
  EXPECT_EQ(refused[1].second, "'%' must be followed by '%' or '(', found: '%'");

  EXPECT_THROW(document.items("arguments"), ini::InterpolationError);
  EXPECT_EQ(document.items("logging"), (Items{{"root", "/srv"}, {"port", "1"}, {"log_level", "INFO"}}));
}

TEST(Document, GetFindsKeysInAnyCaseAndFallsBackToDefault) {
  const Document document = Document::parse(kSample);
  EXPECT_EQ(document.get("arguments", "HOST"), "example");
  EXPECT_EQ(document.get("logging", "root"), "/srv");
  EXPECT_EQ(document.get("DEFAULT", "port"), "1");
  EXPECT_EQ(document.get("logging", "host"), std::nullopt);
  EXPECT_EQ(document.get("nowhere", "root"), std::nullopt);
  try {
    document.get("arguments", "Broken");
    ADD_FAILURE() << "a value with a missing reference was expanded";
  } catch (const ini::InterpolationError& refusal) {
    EXPECT_EQ(refusal.section(), "arguments");
    EXPECT_EQ(refusal.key(), "broken");
  }
}

TEST(Document, ReferencesTooDeepAreRefusedAtTheLimit) {
  // Expansion may descend ten values deep (k9 down to k0), not eleven.
  std::string text = "[s]\nk0 = %%\n";
  for (int i = 1; i <= 11; ++i) {
    text += "k" + std::to_string(i) + " = %(k" + std::to_string(i - 1) + ")s\n";
  }
  const Document document = Document::parse(text);
  EXPECT_EQ(document.get("s", "k9"), "%");
  EXPECT_THROW(document.get("s", "k10"), ini::InterpolationError);
}

}  // namespace
