/*
 * Tests the reader and Document from the outside: parse_boolean's words, the messages of refused
 * files, look-ups with their DEFAULT fallback and letter case, the expansion limits (ten levels
 * deep, and 1048576 bytes or references followed), and the masking of secrets. The secret tests
 * check a message by parsing a second text that has each secret already written as the mask and no
 * secret keys, then requiring both messages to be equal.
 */
#include "src/ini/document.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using ini::Document;
using ini::Items;

// Only the eight words match, in any letter case; white space around a word, shortened words and
// longer words give no meaning.
TEST(ParseBoolean, ReadsTheEightWordsInAnyLetterCase) {
  const struct {
    const char* word;
    std::optional<bool> meaning;
  } cases[] = {
      {"1", true},
      {"yes", true},
      {"TRUE", true},
      {"On", true},
      {"0", false},
      {"no", false},
      {"False", false},
      {"oFF", false},
      {"", std::nullopt},
      {"y", std::nullopt},
      {"2", std::nullopt},
      {" yes", std::nullopt},
      {"yes ", std::nullopt},
      {"enabled", std::nullopt},
      {"truee", std::nullopt},
      {"\xc4\xb0", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ini::parse_boolean(c.word), c.meaning) << '"' << c.word << '"';
}

// Gives the text of the Error that parse throws, or "(accepted)" when the file is read.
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
      {"[a]\n[b]\n[a]\n", "<string>", "While reading from '<string>' [line  3]: section 'a' already exists"},
      {"[a]\nKey = 1\n\n\n\n\n\n\n\n\nKEY = 2", "f.cfg",
       "While reading from 'f.cfg' [line 11]: option 'key' in section 'a' already exists"},
      {"[a]\nno delimiter\nk = v\n= empty key\n", "f.cfg",
       "Source contains parsing errors: 'f.cfg'\n\t[line  2]: 'no delimiter\\n'\n\t[line  4]: '= empty key\\n'"},
      {"[a]\n[]", "f.cfg", "Source contains parsing errors: 'f.cfg'\n\t[line  2]: '[]'"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal_of(c.text, c.source), c.message) << c.text;
}

TEST(DocumentParse, DefaultSourceNameIsString) {
  EXPECT_EQ(refusal_of("x = 1", "<string>"), "File contains no section headers.\nfile: '<string>', line: 1\n'x = 1'");
  EXPECT_THROW(Document::parse("x = 1"), ini::Error);
}

// DEFAULT supplies root and port to every section; arguments overrides port, and broken and
// percent cannot be expanded.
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
  // A section that does not exist gives no items rather than an error.
  EXPECT_TRUE(document.items("missing").empty());
}

TEST(Document, ItemsLenientSkipsAndReportsValuesThatCannotBeExpanded) {
  const Document document = Document::parse(kSample);
  std::vector<std::pair<std::string, std::string>> refused;
  const Items items = document.items_lenient(
      "arguments",
      [&refused](const std::string& key, const std::string& message) { refused.emplace_back(key, message); });
  // DEFAULT's keys come first, with port taking the section's own value 2 in place; the refused
  // keys are left out, and Host appears in lower case.
  EXPECT_EQ(items, (Items{{"root", "/srv"}, {"port", "2"}, {"host", "example"}, {"path", "/srv/api"}, {"last", "ok"}}));
  ASSERT_EQ(refused.size(), 2u);
  EXPECT_EQ(refused[0].first, "broken");
  EXPECT_EQ(refused[0].second,
            "Bad value substitution: option 'broken' in section 'arguments' contains an "
            "interpolation key 'nowhere' which is not a valid option name. Raw value: "
            "'%(nowhere)s'");
  EXPECT_EQ(refused[1].first, "percent");
  // A percent sign at the end of a value has nothing after it, so it is refused.
  EXPECT_EQ(refused[1].second, "'%' must be followed by '%' or '(', found: '%'");

  // The strict form throws on a refused value instead of leaving it out.
  EXPECT_THROW(document.items("arguments"), ini::InterpolationError);
  EXPECT_EQ(document.items("logging"), (Items{{"root", "/srv"}, {"port", "1"}, {"log_level", "INFO"}}));
}

TEST(Document, GetFindsKeysInAnyCaseAndFallsBackToDefault) {
  const Document document = Document::parse(kSample);
  // The key matches in any letter case; a section without the key falls back to DEFAULT, and
  // DEFAULT itself can be asked directly.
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
    // The refusal names the key in lower case, as stored, not as the caller wrote it.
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
  // k9's raw value is expanded at depth 1, k8's at 2, and so on to k0's "%%" at depth 10, which
  // gives "%"; from k10 the chain reaches k0 at depth 11 and is refused.
  EXPECT_EQ(document.get("s", "k9"), "%");
  EXPECT_THROW(document.get("s", "k10"), ini::InterpolationError);
}

// Reports a byte count rather than the value, so that a mismatch does not print a mebibyte.
std::string expansion_failure(const Document& document, std::string_view section, std::string_view key) {
  try {
    const std::optional<std::string> value = document.get(section, key);
    return "(expanded to " + std::to_string(value ? value->size() : 0) + " bytes)";
  } catch (const ini::InterpolationError& refusal) {
    return refusal.what();
  }
}

TEST(Document, AnExpansionMayReachOneMebibyteButNotPassIt) {
  // The leaf holds no percent sign, so it stands as written; `%%` adds one byte each.
  const std::string leaf(1048576 - 2, 'x');
  const Document document = Document::parse("[s]\nleaf = " + leaf + "\nat = %(leaf)s%%%%\nover = %(leaf)s%%%%%%\n");
  // 1048574 bytes of leaf plus two "%%" pairs, one byte each, make exactly 1048576, which is
  // allowed; the third pair in over would make 1048577 and is refused before it is added.
  EXPECT_EQ(document.get("s", "at"), leaf + "%%");
  EXPECT_EQ(expansion_failure(document, "s", "over"),
            "Value too large in value substitution: option 'over' in section 's' expands to more than 1048576 "
            "bytes. Raw value: '%(leaf)s%%%%%%'");
}

std::string ten_references_to(int key) {
  std::string text;
  for (int n = 0; n < 10; ++n) text += "%(k" + std::to_string(key) + ")s";
  return text;
}

// Every key refers ten times to the next one: a file of a few hundred bytes that would
// expand to 10^8 bytes, or follow over a million references to empty values.
std::string reference_bomb(int keys, const std::string& last_value) {
  std::string text = "[s]\n";
  for (int i = 0; i < keys; ++i) text += "k" + std::to_string(i) + " = " + ten_references_to(i + 1) + "\n";
  // k0 up to the key before the last each refer ten times to the next key; the last key holds
  // last_value as written.
  return text + "k" + std::to_string(keys) + " = " + last_value + "\n";
}

TEST(Document, ReferenceBombsAreRefusedAndTheOtherValuesStay) {
  const Document wide = Document::parse(reference_bomb(7, "0123456789") + "plain = kept\n");
  // With a ten-byte leaf k7, k1 expands to 10^7 bytes and k0 to 10^8, both over 1048576.
  EXPECT_EQ(expansion_failure(wide, "s", "k0"),
            "Value too large in value substitution: option 'k0' in section 's' expands to more than 1048576 "
            "bytes. Raw value: '" +
                ten_references_to(1) + "'");
  // Ten times ten times ten times ten bytes: 10^6 bytes, under the limit.
  EXPECT_EQ(wide.get("s", "k2")->size(), 1000000u);
  std::vector<std::string> refused;
  const Items items =
      wide.items_lenient("s", [&](const std::string& key, const std::string&) { refused.push_back(key); });
  // Only k0 and k1 are refused in the lenient listing; plain, after them, is still read.
  EXPECT_EQ(refused, (std::vector<std::string>{"k0", "k1"}));
  EXPECT_EQ(items.back(), (std::pair<std::string, std::string>("plain", "kept")));

  const Document empty_leaves = Document::parse(reference_bomb(6, ""));
  // With empty leaves nothing grows, but k0 follows 10 + 100 + ... + 10^6 = 1111110 references,
  // over the limit; k1 follows 111110 and expands to an empty value.
  EXPECT_EQ(expansion_failure(empty_leaves, "s", "k0"),
            "Value too large in value substitution: option 'k0' in section 's' follows more than 1048576 "
            "references. Raw value: '" +
                ten_references_to(1) + "'");
  EXPECT_EQ(empty_leaves.get("s", "k1"), "");
}

}  // namespace

namespace secrets_in_messages {

// The caller's rule in these tests: keys that hold "token" or "password" are secret.
ini::SecretKeys test_secrets() {
  // A key is secret when, lowered, it contains either word anywhere, so access_token, my_token and
  // "my password" all count.
  return {[](std::string_view key) {
            std::string lowered(key);
            for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return lowered.find("token") != std::string::npos || lowered.find("password") != std::string::npos;
          },
          "********"};
}

std::string refusal_with_secrets(std::string_view text) {
  try {
    Document::parse(text, "f.cfg", test_secrets());
  } catch (const ini::Error& refusal) {
    return refusal.what();
  }
  return "(accepted)";
}

// The message about a file with secrets is the usual message about the same file in which
// every line, key or value that may hold a secret was written as the mask.
TEST(DocumentSecrets, RefusalQuotesTheFileAsIfItsSecretsWereMasks) {
  const struct {
    const char* what;
    const char* text;
    const char* as_if;
  } cases[] = {
      {"entry before any section", "access_token = vxa_s3cr3t\n[a]\n", "access_token = ********\n[a]\n"},
      {"value alone below its key", "[a]\naccess_token =\nvxa_s3cr3t\n", "[a]\naccess_token =\n********\n"},
      {"bare carriage returns", "[a]\rx = 1\rtoken vxa_s3cr3t\r", "[a]\rx = 1\rtoken ********\r"},
      {"escapes, quotes and trailing space", "my password  :  it's\\n \"q\"\x01 \n[a]\n",
       "my password  :  ******** \n[a]\n"},
      {"equals sign inside a value written without one", "password c2VjcmV0=\n[a]\n", "password ********=\n[a]\n"},
      {"that line twice", "[a]\npassword c2VjcmV0=\npassword c2VjcmV0=\n",
       "[a]\npassword ********=\npassword ********=\n"},
      {"base64 alone below its key, twice", "[a]\ntoken =\nc2VjcmV0=\nc2VjcmV0=\n",
       "[a]\ntoken =\n********=\n********=\n"},
      {"a secret over bad lines, then an entry and a bad line",
       "[a]\ntoken =\n-----BEGIN-----\nMIIEvQ\n-----END-----\nx = 1\nbad\n",
       "[a]\ntoken =\n********\n********\n********\nx = 1\nbad\n"},
      {"bad lines after a secret entry with its value", "[a]\npassword = pw\nmore pw\n",
       "[a]\npassword = pw\n********\n"},
      {"a secret-looking section name twice", "[a]\n[token abc]\n[token abc]\n",
       "[a]\n[token ********]\n[token ********]\n"},
      {"an indented secret entry read as a continuation, its value below", "[a]\nx = 1\n    token =\nvxa_s3cr3t\n",
       "[a]\nx = 1\n    token =\n********\n"},
      {"nothing secret", "[a]\nx = 1\nwords\n", "[a]\nx = 1\nwords\n"},
  };
  // In the base64 case the line below "token =" is an entry whose key is marked secret, so its
  // duplicate is named as the mask; in the case with bad lines, "x = 1" ends the suspicion and
  // "bad" is shown as written.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string message = refusal_with_secrets(c.text);
    EXPECT_NE(message, "(accepted)");
    // The masked text is read without secret keys, so equality means the message shows the mask
    // wherever a secret stood and differs in nothing else.
    EXPECT_EQ(message, refusal_of(c.as_if, "f.cfg"));
  }
}

// A name that is a secret key only as a whole word (a header such as cookie) still marks
// the key that swallowed a value after it.
TEST(DocumentSecrets, AKeyThatBeginsWithAWholeSecretNameHoldsASecret) {
  const ini::SecretKeys secrets{[](std::string_view key) { return key == "cookie"; }, "********"};
  // holds also takes a key that begins with the whole secret name followed by white space;
  // "cookies sid" and "my cookie" do not begin that way.
  EXPECT_TRUE(secrets.holds("cookie"));
  EXPECT_TRUE(secrets.holds("cookie\tsid=abc"));
  EXPECT_FALSE(secrets.holds("cookies sid"));
  EXPECT_FALSE(secrets.holds("my cookie"));
  // The white space after the secret name stays; the mask stands for the rest of the key.
  EXPECT_EQ(ini::shown_key("cookie  sid", secrets), "cookie  ********");
  // The line's key is shown as shown_key shows it, and the value after "=" is masked.
  EXPECT_EQ(ini::shown_line("cookie sid=abc\n", secrets, false), "cookie ********=********\n");
}

TEST(DocumentSecrets, KeysThatSwallowedAValueShowTheMaskForIt) {
  const ini::SecretKeys secrets = test_secrets();
  const struct {
    const char* key;
    const char* shown;
  } cases[] = {
      {"password", "password"},
      {"password c2vjcmv0", "password ********"},
      {"my  password\tc2vj more", "my  password\t********"},
      {"passwordc2vj", "passwordc2vj"},  // nothing tells the name from the rest
      {"host name", "host name"},
  };
  // In "my  password\tc2vj more" the beginnings "my" and "my " are not secret but "my  password"
  // is, so it and the tab after it stay; "passwordc2vj" has no white space to split at and is
  // shown whole.
  for (const auto& c : cases) EXPECT_EQ(ini::shown_key(c.key, secrets), c.shown) << c.key;
}

// Expansion failures of a secret value, or of a value that takes one in, quote no part of it;
// the shown form of a value has the mask in place of what it took in.
TEST(DocumentSecrets, ExpansionShowsNoSecret) {
  const Document document = Document::parse(
      "[a]\ntoken = ab%cd\nurl = http://u:%(password)s@h/p\npassword = pw\nnote = %(token)s\n"
      "other = %(password x)s\n",
      "f.cfg", test_secrets());
  const auto failure = [&document](const char* key) {
    try {
      document.get("a", key);
    } catch (const ini::InterpolationError& refusal) {
      return std::string(refusal.what());
    }
    return std::string("(expanded)");
  };
  // token's own value has a stray "%c", and note takes token's value in, so both messages quote
  // the mask instead of the piece.
  EXPECT_EQ(failure("token"), "'%' must be followed by '%' or '(', found: '********'");
  EXPECT_EQ(failure("note"), "'%' must be followed by '%' or '(', found: '********'");
  // The missing key is shown with its swallowed word masked; the raw value of other is quoted
  // because other is not secret.
  EXPECT_EQ(failure("other"),
            "Bad value substitution: option 'other' in section 'a' contains an interpolation key 'password ********' "
            "which is not a valid option name. Raw value: '%(password x)s'");
  EXPECT_EQ(document.get("a", "url"), "http://u:pw@h/p");
  // get gives the real value; get_shown replaces only what the reference took in.
  EXPECT_EQ(document.get_shown("a", "url"), "http://u:********@h/p");
  EXPECT_EQ(document.get_shown("a", "password"), "********");
  EXPECT_EQ(document.get_shown("a", "other_missing"), std::nullopt);

  // An indented secret entry is read as a piece of the value above it, which is then secret.
  const Document continued = Document::parse("[a]\nlevel = info\n    password = pw\n", "f.cfg", test_secrets());
  // The indented line is more indented than level, so it joins level's value; that value is then
  // secret, but the key level itself is not.
  EXPECT_EQ(continued.get("a", "level"), "info\npassword = pw");
  EXPECT_EQ(continued.get_shown("a", "level"), "********");
  EXPECT_EQ(continued.shown_key("level"), "level");
}

TEST(DocumentSecrets, AReferenceRepeatedInOtherLetterCasesIsMaskedEveryTime) {
  // A value's references are looked up once each: the same key written again, in another
  // letter case or nested under a plain key, must give the same value and the same mask.
  const Document document = Document::parse(
      "[a]\nhost = h\npassword = pw\nboth = %(host)s:%(password)s\n"
      "url = %(PASSWORD)s/%(host)s/%(password)s/%(HOST)s/%(both)s/%(Password)s\n",
      "f.cfg", test_secrets());
  // Each written form is looked up once and cached under that form; every form of password gives
  // pw and is masked, also inside both.
  EXPECT_EQ(document.get("a", "url"), "pw/h/pw/h/h:pw/pw");
  EXPECT_EQ(document.get_shown("a", "url"), "********/h/********/h/h:********/********");
}

// Two copies of 600000 bytes make 1200000, over 1048576; the raw value is quoted as the mask
// because my_token is itself a secret key.
TEST(DocumentSecrets, AnExpansionTooLargeQuotesNoSecret) {
  const Document document =
      Document::parse("[a]\npassword = " + std::string(600000, 's') + "\nmy_token = %(password)s%(password)s\n",
                      "f.cfg", test_secrets());
  try {
    document.get("a", "my_token");
    ADD_FAILURE() << "the value was expanded";
  } catch (const ini::InterpolationError& refusal) {
    EXPECT_EQ(std::string(refusal.what()),
              "Value too large in value substitution: option 'my_token' in section 'a' expands to more than "
              "1048576 bytes. Raw value: '********'");
  }
}

}  // namespace secrets_in_messages
