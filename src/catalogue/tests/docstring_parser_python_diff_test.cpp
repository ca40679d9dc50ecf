// Differential test: DocstringParser against the same algorithm written in Python with
// Python's re and html modules, so the regex engine and the decoder are checked too.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "src/catalogue/docstring_parser.h"
#include "tests/support/python_oracle.h"

namespace catalogue {
namespace {

// Flattens a parse result into the oracle's record layout: summary, description and return type,
// then four strings per parameter, namely type, name, description and "1" or "0" for required. Two
// parameters give 3 + 8 = 11 entries, so an extra or missing parameter shows up as a length
// mismatch.
vellox::test::OracleRecord flatten(const ParsedDocstring& parsed) {
  vellox::test::OracleRecord out = {parsed.summary, parsed.description, parsed.return_type};
  for (const ParamRecord& p : parsed.params) {
    out.insert(out.end(), {p.type, p.name, p.description, std::string(p.required ? "1" : "0")});
  }
  return out;
}

// Runs the Python script once for the whole batch, then parses each docstring here and compares
// the results position by position.
void expect_like_python(const std::vector<std::optional<std::string>>& docstrings) {
  std::vector<vellox::test::OracleRecord> requests;
  // Each request holds just the docstring, kept optional, so the oracle can tell an absent text
  // from an empty one. Order is kept, so expected[i] answers docstrings[i].
  for (const auto& d : docstrings) requests.push_back({d});
  std::vector<vellox::test::OracleRecord> expected =
      vellox::test::run_python_oracle("src/catalogue/tests/docstring_parser_oracle.py", requests);
  // This must stop the test before the loop indexes past the end of expected.
  ASSERT_EQ(expected.size(), docstrings.size());
  // One parser serves every input, so the comparison only holds if a parse does not depend on
  // earlier calls.
  DocstringParser parser;
  for (std::size_t i = 0; i < docstrings.size(); ++i) {
    std::optional<std::string_view> input;
    if (docstrings[i]) input = *docstrings[i];
    // The failure message prints the input, with "<absent>" standing in for nullopt.
    EXPECT_EQ(flatten(parser.parse(input)), expected[i]) << "docstring: " << docstrings[i].value_or("<absent>");
  }
}

// Beyond the worked example, these cover suffix placement, section markers in odd places, repeated
// or encoded "(required)" markers, invalid numeric references, CRLF line ends, non-ASCII word
// characters, and characters outside ASCII that Python can treat as whitespace or line breaks.
TEST(DocstringParserPythonDiff, HandWrittenDocstrings) {
  expect_like_python({
      std::nullopt,
      "",
      "\n",
      " ",
      "One line",
      "Ends.",
      "Why?",
      "\nBody only",
      "  \n  Body\n",
      "Lists schedules  # noqa: E501\n\nReturns the schedules of a policy.<br/>Paged.  # noqa: E501\n"
      "Runs synchronously by default.\n\n:param async bool\n:param string policy_id: Policy ID (required)\n"
      ":param list[string] tags: Tags to filter\n:param int page: Page number\n:return: list[Schedule]",
      "Sets the name of this Policy.\n\nThe policy's name  # noqa: E501\n\n:param name: The name of this Policy.  # "
      "noqa: E501\n:type: str",
      "A # noqa: E501 B # noqa: E501 C\nx # noqa: E501 y # noqa: E501\n:return: Z",
      "S\na\nb  # noqa: E501\nc # noqa: E501\n:param int x: y",
      "S\nno section  # noqa: E501\nkept",
      "S\n:paramx\n:param int a: b\n:return:  two spaces\n:return: second",
      "S\nx:returns: no\n:return:",
      "S\n:param int a: (required)(required)\n:param int b: ((required)required)\n:param int c: (REQUIRED)",
      "S\n:param int a: &#40;required&#41; &lt;br/&gt;x<br/>\n:param int b: <br/>",
      "&nbsp;S&nbsp;\n&#160;D&#xA0;\n:param int a: &nbsp;\n:return: &amp;T&nbsp;",
      "S &notit; &amp &ampx &#0; &#x80; &#xD800; &#x110000; &#129;\nD &notit; &#x80;",
      "S\r\nD1\r\nD2  # noqa: E501\r\n:param int a: x\r\n:param int b\r\n:return: T\r\n",
      "S  # noqa: E501\r\n\r\n",
      "S\n:param str \xc3\xa9t\xc3\xa9: accents\n:param int \xd9\xa3\xd9\xa4: arabic-indic digits\n"
      ":param str e\xcc\x81x: combining mark\n:param str \xe0\xa5\xa7: devanagari\n:param str \xe2\x85\xb7: roman\n"
      ":param str \xc2\xbd: half\n:param str \xe6\x97\xa5\xe6\x9c\xac: cjk\n:param str a\xe2\x80\x8b: zero width",
      "S\n:param int a :param int b: two\n:param int c: x :param int d: y\n:param int my-name: z",
      "\xe3\x80\x80S\xe3\x80\x80\n\xe2\x80\xa8"
      "D\xe2\x80\xa9\n\x1c:param int a: b\x1f",
      "S\n:param *args **kwargs: stars\n:param list[int] a: bracket\n:param int *: lone\n:param int a:b",
      "S\n:param int a: x\ry\n:param int b:  two\r\n:param  int c: d\n:param int\n:param int d\n",
      "S\n:param int a: one :param int b: two\n:param int c: :param int d: e\n:return: T :return: U\n",
  });
}

// Random docstrings assembled from the pieces the format is made of, with a fixed seed.
TEST(DocstringParserPythonDiff, RandomDocstrings) {
  // There are 40 pieces. "\n" is listed twice, so a line feed is drawn with chance 2/40 = 1/20,
  // twice as often as any other piece.
  const std::vector<std::string> pieces = {"\n",
                                           "\n",
                                           "\r\n",
                                           " ",
                                           "  ",
                                           "\t",
                                           "Text",
                                           "word",
                                           "  # noqa: E501",
                                           " # noqa: E501",
                                           ":param",
                                           ":param ",
                                           ":return:",
                                           ":return: ",
                                           ":return",
                                           "int",
                                           "str",
                                           "list[int]",
                                           "a_b",
                                           "*",
                                           "**kw",
                                           ": ",
                                           ":",
                                           "(required)",
                                           "(Required)",
                                           "<br/>",
                                           "&lt;br/&gt;",
                                           "&amp;",
                                           "&nbsp;",
                                           "&notit;",
                                           "&#x80;",
                                           "&#0;",
                                           "\xc2\xa0",
                                           "\xc3\xa9",
                                           "e\xcc\x81",
                                           "\xd9\xa3",
                                           "-",
                                           ".",
                                           "?",
                                           "\xe3\x80\x80"};
  // std::mt19937 yields the same sequence on every standard library for a given seed, so a failing
  // random docstring comes back on each run.
  std::mt19937 random(7);
  std::vector<std::optional<std::string>> docstrings;
  for (int n = 0; n < 2000; ++n) {
    std::string text;
    // Between 1 and 30 pieces per docstring, since random() % 30 is 0 to 29.
    int count = 1 + static_cast<int>(random() % 30);
    for (int k = 0; k < count; ++k) text += pieces[random() % pieces.size()];
    docstrings.push_back(text);
  }
  // All 2000 docstrings go to the oracle in one call.
  expect_like_python(docstrings);
}

}  // namespace
}  // namespace catalogue
