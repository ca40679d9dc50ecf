// Differential tests: reference decoding and trimming against Python's html.unescape and
// str.strip on the same texts.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "src/html/entity_table.h"
#include "src/html/trim.h"
#include "src/html/unescape.h"
#include "src/text/utf8.h"
#include "tests/support/python_oracle.h"

namespace {

// Relative path of the Python helper script, so the tests rely on being run from the repository
// root.
const char* kScript = "src/html/tests/html_oracle.py";

// Sends one request per text, each made of the operation name and the text, and returns the
// answers in request order.
std::vector<vellox::test::OracleRecord> ask_python(const std::string& op, const std::vector<std::string>& texts) {
  std::vector<vellox::test::OracleRecord> requests;
  for (const std::string& text : texts) requests.push_back({op, text});
  return vellox::test::run_python_oracle(kScript, requests);
}

void expect_unescape_like_python(const std::vector<std::string>& texts) {
  std::vector<vellox::test::OracleRecord> expected = ask_python("unescape", texts);
  // ASSERT stops the test when the answer count differs, so the indexing below stays within both
  // vectors.
  ASSERT_EQ(expected.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(html::unescape(texts[i]), *expected[i].at(0)) << "input: " << texts[i];
  }
}

TEST(HtmlPythonDiff, HandPickedReferences) {
  // Inputs cover numeric boundaries (zero, surrogates, beyond U+10FFFF, leading zeros, hex case),
  // legacy names with and without their semicolon, and names just under or over the decoder's
  // 32-character limit. They also cover characters that end a name, non-ASCII bytes inside a name,
  // and output that looks like a reference but must not be decoded again.
  expect_unescape_like_python({
      "&#0;",
      "&#x80;",
      "&#xD800;",
      "&#x110000;",
      "&#129;",
      "&#x9F;",
      "&#x8D;",
      "&#127;",
      "&#11;",
      "&#xFDD0;",
      "&#x1FFFE;",
      "&#xFFFF;",
      "&#12;",
      "&#13;",
      "&#9;",
      "&#000000000000000000000000065;",
      "&notit;",
      "&amp",
      "&ampx",
      "&amp;x",
      "&AMP",
      "&AMPx",
      "&copy2024",
      "&lt;&gt&quot",
      "&LTx",
      "&not;",
      "&notin",
      "&notinva",
      "&nbsp;x&nbspy",
      "&#38;amp;",
      "&&&",
      "&#",
      "&#x",
      "&#xg",
      "&#a",
      "&\t",
      "&\n",
      "&<",
      "&;",
      "&#;",
      "&fjlig;",
      "&acE;",
      "&bne;",
      "&" + std::string(31, 'x') + "amp;",
      "&amp" + std::string(40, 'q') + ";",
      "&" + std::string(33, 'a') + ";",
      "&\xc3\xa9;",
      "&lt\xc3\xa9",
      "&caf\xc3\xa9",
      "&amp\r\n",
      "&amp\r;",
      "mid &lt word &#65b &#x41g",
      "&lt;br/&gt;",
      "&lt;br&#47;&gt;",
      "\xc2\xa0&nbsp;",
      "&#x00041;",
      "&#X41;",
      "&#x4a;&#x4A;",
  });
}

TEST(HtmlPythonDiff, EveryNamedReferenceAloneAndFollowedByText) {
  std::vector<std::string> texts;
  // Each table name is tried alone and with "x;" appended, so a name is checked both whole and as
  // a prefix of an unknown longer word.
  for (std::size_t i = 0; i < html::detail::kNamedReferenceCount; ++i) {
    std::string name(html::detail::kNamedReferences[i].name);
    texts.push_back("&" + name);
    texts.push_back("&" + name + "x;");
  }
  expect_unescape_like_python(texts);
}

// Random texts built from pieces that make up references, with a fixed seed.
TEST(HtmlPythonDiff, RandomReferenceSoup) {
  const std::vector<std::string> pieces = {"&",        "&",   "&",  "#",   "x",   "X",     ";",        ";",
                                           "0",        "1",   "9",  "12",  "128", "55296", "1114112",  "a",
                                           "F",        "amp", "lt", "not", "in",  "nbsp",  "copy",     "Eacute",
                                           "e",        " ",   "\t", "\n",  "\r",  "<",     "\xc3\xa9", "\xe6\x97\xa5",
                                           "\xc2\xa0", "zz"};
  // A fixed seed makes every run produce the same 3000 texts, so a failure can be reproduced;
  // pieces listed twice or three times come up that much more often.
  std::mt19937 random(20240601);
  std::vector<std::string> texts;
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    // Each text joins between 1 and 12 pieces, chosen with repetition.
    int count = 1 + static_cast<int>(random() % 12);
    for (int k = 0; k < count; ++k) text += pieces[random() % pieces.size()];
    texts.push_back(text);
  }
  expect_unescape_like_python(texts);
}

TEST(HtmlPythonDiff, IsSpaceIsStrIsspaceForEveryCodePoint) {
  // The "spaces" request yields one answer whose first field lists code points in hexadecimal,
  // separated by white space; it is parsed with stoul in base 16.
  std::vector<vellox::test::OracleRecord> answer = vellox::test::run_python_oracle(kScript, {{std::string("spaces")}});
  ASSERT_EQ(answer.size(), 1u);
  std::vector<char32_t> python;
  std::istringstream in(*answer[0].at(0));
  std::string item;
  while (in >> item) python.push_back(static_cast<char32_t>(std::stoul(item, nullptr, 16)));
  std::vector<char32_t> ours;
  // Covers every value up to U+10FFFF, surrogates included, so the two lists must match exactly,
  // in the same order.
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (html::is_space(cp)) ours.push_back(cp);
  }
  EXPECT_EQ(ours, python);
}

TEST(HtmlPythonDiff, TrimIsStrStrip) {
  std::vector<std::string> texts = {"",
                                    " ",
                                    "  a  ",
                                    "\t\r\n x \x0b\x0c",
                                    "\x1c\x1d a \x1e\x1f",
                                    "\xc2\x85 a \xc2\x85",
                                    "\xe2\x80\x80\xe2\x80\x8a a\xe2\x80\x8b",
                                    "\xe1\x9a\x80 \xe3\x80\x80",
                                    "\xe2\x80\xaf a \xe2\x81\x9f",
                                    "\xe1\xa0\x8e a \xe1\xa0\x8e",
                                    "a\r\n",
                                    "\xc3\xa9 \xc3\xa9"};
  std::vector<vellox::test::OracleRecord> expected = ask_python("strip", texts);
  ASSERT_EQ(expected.size(), texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The first answer field is compared with trim and the second with rtrim.
    EXPECT_EQ(html::trim(texts[i]), *expected[i].at(0)) << "input: " << texts[i];
    EXPECT_EQ(html::rtrim(texts[i]), *expected[i].at(1)) << "input: " << texts[i];
  }
}

// trim must find white space at both ends of every length of UTF-8 sequence.
TEST(HtmlTrim, EveryCodePointAloneAndBetweenLetters) {
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // Surrogates have no UTF-8 form, so they are skipped.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string alone;
    vellox::text::append_utf8(alone, cp);
    // Putting the character at both ends tests the forward scan and the backward scan for each
    // sequence length.
    std::string wrapped = alone + "x" + alone;
    if (html::is_space(cp)) {
      // ASSERT stops at the first failing code point, which is printed in hexadecimal, instead of
      // reporting up to a million failures.
      ASSERT_EQ(html::trim(alone), "") << std::hex << static_cast<unsigned>(cp);
      ASSERT_EQ(html::trim(wrapped), "x") << std::hex << static_cast<unsigned>(cp);
    } else {
      ASSERT_EQ(html::trim(wrapped), wrapped) << std::hex << static_cast<unsigned>(cp);
      ASSERT_EQ(html::rtrim(wrapped), wrapped) << std::hex << static_cast<unsigned>(cp);
    }
  }
}

}  // namespace
