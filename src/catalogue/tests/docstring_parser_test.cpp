/*
 * Tests DocstringParser against fixed expected outputs in three ways: a worked example, a
 * parameterized table of edge cases, and direct calls to the static helpers the parser is built
 * from. Each parse result is checked field by field through expect_parsed. The operator== and
 * PrintTo overloads for ParamRecord let gtest compare and print whole parameter vectors. In a
 * Case, a docstring of std::nullopt stands for an absent text, kept apart from the empty string.
 */
#include "src/catalogue/docstring_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace catalogue {

// Declared in namespace catalogue so that argument-dependent lookup finds it when EXPECT_EQ
// compares two std::vector<ParamRecord>. All four fields must match.
bool operator==(const ParamRecord& a, const ParamRecord& b) {
  return a.type == b.type && a.name == b.name && a.description == b.description && a.required == b.required;
}

// gtest calls this for failure output. The description is quoted so that leading or trailing
// spaces left by the parser show up.
void PrintTo(const ParamRecord& p, std::ostream* os) {
  *os << "{" << p.type << ", " << p.name << ", \"" << p.description << "\", " << (p.required ? "required" : "optional")
      << "}";
}

namespace {

// Uses EXPECT rather than ASSERT, so a wrong summary does not hide a wrong description, parameter
// list or return type in the same report.
void expect_parsed(const ParsedDocstring& got, const std::string& summary, const std::string& description,
                   const std::vector<ParamRecord>& params, const std::string& return_type) {
  EXPECT_EQ(got.summary, summary);
  EXPECT_EQ(got.description, description);
  EXPECT_EQ(got.params, params);
  EXPECT_EQ(got.return_type, return_type);
}

TEST(DocstringParser, WorkedExample) {
  const std::string docstring =
      "Lists schedules  # noqa: E501\n"
      "\n"
      "Returns the schedules of a policy.<br/>Paged.  # noqa: E501\n"
      "Runs synchronously by default.\n"
      "\n"
      ":param async bool\n"
      ":param string policy_id: Policy ID (required)\n"
      ":param list[string] tags: Tags to filter\n"
      ":param int page: Page number\n"
      ":return: list[Schedule]";
  // Only three parameters come out. ":param async bool" has no colon after its name, so "async" is
  // the type, "bool" is the name and the description is empty. The list[string] parameter is
  // dropped because its type is bracketed. "(required)" is cut from the policy_id description and
  // sets required. With a section present, only the line carrying the "  # noqa: E501" suffix
  // becomes the description, minus the suffix, and its <br/> becomes a line break.
  expect_parsed(
      DocstringParser().parse(docstring), "Lists schedules.", "Returns the schedules of a policy.\nPaged.",
      {{"async", "bool", "", false}, {"string", "policy_id", "Policy ID", true}, {"int", "page", "Page number", false}},
      "list[Schedule]");

  // Cuts at the blank line before the first ":param", which removes every section line. This
  // string contains that sequence, so find does not return npos here.
  const std::string without_params = docstring.substr(0, docstring.find("\n\n:param"));
  // Without any section, every line after the summary is kept verbatim, the suffix included. Only
  // the summary loses it.
  expect_parsed(DocstringParser().parse(without_params), "Lists schedules.",
                "Returns the schedules of a policy.\nPaged.  # noqa: E501\nRuns synchronously by default.", {}, "");
}

// `what` labels the row in test output. A nullopt docstring means no text at all.
struct Case {
  const char* what;
  std::optional<std::string> docstring;
  std::string summary;
  std::string description;
  std::vector<ParamRecord> params;
  std::string return_type;
};

// Makes gtest name a failing row by its label instead of dumping every field.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class DocstringEdgeCases : public ::testing::TestWithParam<Case> {};

TEST_P(DocstringEdgeCases, Parse) {
  const Case& c = GetParam();
  std::optional<std::string_view> input;
  if (c.docstring) input = *c.docstring;
  expect_parsed(DocstringParser().parse(input), c.summary, c.description, c.params, c.return_type);
}

// Notable rows: "Why?" still gets a period. list[...] and dict(...) types yield no parameter. A
// hyphen ends the name and drops the description. A double space, a tab, or a single word before
// the colon yields nothing. "a:x" and ":return:X" give empty texts because the colon must be
// followed by a space. Only the exact lower-case "(required)" counts, and it is removed wherever
// it appears. An inner lone "\r" survives while "\r\n" line ends split lines.
INSTANTIATE_TEST_SUITE_P(
    Table, DocstringEdgeCases,
    ::testing::Values(
        Case{"absent", std::nullopt, "", "", {}, ""}, Case{"empty", "", "", "", {}, ""},
        Case{"one line", " Gets a &lt;job&gt;  # noqa: E501", "Gets a <job>.", "", {}, ""},
        Case{"starts with a line feed", "\nFirst text line\nsecond", "", "First text line\nsecond", {}, ""},
        Case{"blank first line", " \t \nText", "", "Text", {}, ""},
        Case{"no section keeps every line",
             "S\n\nline one  # noqa: E501\nline two\n",
             "S.",
             "line one  # noqa: E501\nline two",
             {},
             ""},
        Case{"suffix on the second line", "S\nfirst\nsecond  # noqa: E501\nthird\n:return: X", "S.", "second", {}, "X"},
        Case{"suffix twice in the summary", "A # noqa: E501 B # noqa: E501 C", "A # noqa: E501 B.", "", {}, ""},
        Case{"question mark", "Why?", "Why?.", "", {}, ""}, Case{"period kept single", "Done.", "Done.", "", {}, ""},
        Case{"section markers in the first line",
             ":param int a: x :return: T\nText",
             ":param int a: x :return: T.",
             "Text",
             {},
             ""},
        Case{"param inside a longer word",
             "S\nsee:parameters below\n:param int a: A",
             "S.",
             "see",
             {{"int", "a", "A", false}},
             ""},
        Case{"return without its second colon", "S\nText :return T\nmore", "S.", "Text :return T\nmore", {}, ""},
        Case{"bracketed type skipped",
             "S\n:param list[str] a: x\n:param int b: y\n:param dict(str, int) c: z",
             "S.",
             "",
             {{"int", "b", "y", false}},
             ""},
        Case{"two words only", "S\n:param int b", "S.", "", {{"int", "b", "", false}}, ""},
        Case{"hyphenated name", "S\n:param int my-name: x", "S.", "", {{"int", "my", "", false}}, ""},
        Case{"spacing that is no parameter", "S\n:param  int a: x\n:param\tint b: y\n:param name: z", "S.", "", {}, ""},
        Case{"second on the line is swallowed",
             "S\n:param int a: first :param int b: second",
             "S.",
             "",
             {{"int", "a", "first :param int b: second", false}},
             ""},
        Case{"both found without description",
             "S\n:param int a :param int b: second",
             "S.",
             "",
             {{"int", "a", "", false}, {"int", "b", "second", false}},
             ""},
        Case{"colon without space", "S\n:param int a:x", "S.", "", {{"int", "a", "", false}}, ""},
        Case{"word characters of any script",
             "S\n:param str \xc3\xa9t\xc3\xa9_\xd9\xa3: x\n:param *args **kw: y",
             "S.",
             "",
             {{"str", "\xc3\xa9t\xc3\xa9_\xd9\xa3", "x", false}, {"*args", "**kw", "y", false}},
             ""},
        Case{"marker several times",
             "S\n:param int a: (required) Count (required)",
             "S.",
             "",
             {{"int", "a", "Count", true}},
             ""},
        Case{"marker in another case",
             "S\n:param int a: (Required) Count",
             "S.",
             "",
             {{"int", "a", "(Required) Count", false}},
             ""},
        Case{"marker as references",
             "S\n:param int a: &#40;required&#41;",
             "S.",
             "",
             {{"int", "a", "(required)", false}},
             ""},
        Case{"trailing line break tag", "S\nLine<br/>\n:return: X", "S.", "Line\n", {}, "X"},
        Case{"line break tag as references", "S\nA&lt;br/&gt;B", "S.", "A\nB", {}, ""},
        Case{"no-break spaces",
             "&nbsp;Sum\xc2\xa0\n\xc2\xa0"
             "Desc&#160;\n:param int a: &nbsp;x&nbsp;\n:return: &lt;T&gt;&nbsp;",
             "Sum.",
             "Desc",
             {{"int", "a", "x", false}},
             "<T>"},
        Case{"return without space", "S\n:return:X", "S.", "", {}, ""},
        Case{"return with trailing spaces",
             "S\n:return: Type  \n:param int a: b",
             "S.",
             "",
             {{"int", "a", "b", false}},
             "Type"},
        Case{"carriage returns",
             "Sum  # noqa: E501\r\nline1\r\nline2\r\n:param int a: x\r\n:return: T\r\n",
             "Sum.",
             "line1\r\nline2",
             {{"int", "a", "x", false}},
             "T"},
        Case{"carriage return kept inside", "S\r\nA\rB", "S.", "A\rB", {}, ""}));

// An absent input passes through every helper as std::nullopt. The empty string counts as empty,
// but one space does not. append_period leaves "" unchanged instead of producing ".".
TEST(DocstringParserHelpers, AbsentAndEmptyTexts) {
  EXPECT_TRUE(DocstringParser::is_string_empty(std::nullopt));
  EXPECT_TRUE(DocstringParser::is_string_empty(""));
  EXPECT_FALSE(DocstringParser::is_string_empty(" "));
  EXPECT_EQ(DocstringParser::trim(std::nullopt), std::nullopt);
  EXPECT_EQ(DocstringParser::pretty(std::nullopt), std::nullopt);
  EXPECT_EQ(DocstringParser::clean_required(std::nullopt), std::nullopt);
  EXPECT_EQ(DocstringParser::append_period(std::nullopt), std::nullopt);
  EXPECT_EQ(DocstringParser::append_period(""), "");
}

TEST(DocstringParserHelpers, TransformTexts) {
  // Trimming removes Unicode whitespace at both ends, such as the ideographic space and the
  // paragraph separator, not only ASCII spaces and tabs.
  EXPECT_EQ(DocstringParser::trim("\xe3\x80\x80 a b\t\xe2\x80\xa9"), "a b");
  // "&amp;" and hex references are decoded. The known entity prefix "&not" is decoded even without
  // a semicolon, and the remaining "it;" is kept as plain text.
  EXPECT_EQ(DocstringParser::pretty("&amp;&#x41;&notit;"), "&A\xc2\xacit;");
  // Every occurrence is removed, but the spaces around it stay, hence the double space in "a  b".
  EXPECT_EQ(DocstringParser::clean_required("a (required) b(required)"), "a  b");
  // Removing the inner marker forms a new "(required)", which is not scanned again.
  EXPECT_EQ(DocstringParser::clean_required("((required)required)"), "(required)");  // one pass
  EXPECT_EQ(DocstringParser::clean_required("(Required)"), "(Required)");
  EXPECT_EQ(DocstringParser::append_period("Ends."), "Ends.");
  // Only a final period suppresses the added one. Other punctuation still gets ".".
  EXPECT_EQ(DocstringParser::append_period("Ends!"), "Ends!.");
  EXPECT_TRUE(DocstringParser::is_required("x(required)y"));
  // The marker must appear whole. A substring anywhere counts, as in "x(required)y".
  EXPECT_FALSE(DocstringParser::is_required("(required"));
  // Marker removal before decoding, decoding before trimming, trimming before the tags.
  EXPECT_EQ(DocstringParser::fix_description(" (required)&nbsp;a<br/>b&lt;br/&gt; "), "a\nb\n");
}

}  // namespace
}  // namespace catalogue
