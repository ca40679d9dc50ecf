// Differential tests: the wrapper against Python's re on the same patterns and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "src/regex/regex.h"
#include "src/text/utf8.h"
#include "tests/support/python_oracle.h"

namespace {

// The Python script every request is sent to; each request travels as five text fields, in the
// order op, mode name, pattern, text and pos.
const char* kScript = "src/regex/tests/regex_oracle.py";

// One comparison case. In run_ours, an op of "findall" calls find_all, "search" calls search, and
// any other op calls match_at_start. The pos field is used only by search and match, while
// find_all always starts at 0.
struct Request {
  std::string op;
  rx::Mode mode;
  std::string pattern;
  std::string text;
  std::size_t pos = 0;
};

// Gives the mode name sent as the second field; any mode other than unicode is sent as "bytes".
std::string mode_name(rx::Mode mode) { return mode == rx::Mode::unicode ? "unicode" : "bytes"; }

// Same flattening as the oracle: start, end, then every group, for every match.
vellox::test::OracleRecord flatten(const rx::Regex& regex, const std::vector<rx::Match>& matches) {
  // Yields one flat record for all matches together. For example, two matches of a one-group
  // pattern give six fields: start, end and group 1, then the same again. So the match count, the
  // positions and the group values are all checked by one equality, and no match gives an empty
  // record.
  vellox::test::OracleRecord out;
  for (const rx::Match& m : matches) {
    out.emplace_back(std::to_string(m.start()));
    out.emplace_back(std::to_string(m.end()));
    // The group count comes from the Regex, so every match contributes the same number of fields.
    // A group that took no part becomes a None field, which is kept distinct from a group that
    // matched empty text.
    for (std::size_t g = 1; g <= regex.group_count(); ++g) {
      std::optional<std::string_view> value = m.group(g);
      out.push_back(value ? vellox::test::OracleField(std::string(*value)) : std::nullopt);
    }
  }
  return out;
}

// The pattern is compiled for each request. A pattern that does not compile throws
// std::logic_error out of the test instead of showing up as a mismatch.
vellox::test::OracleRecord run_ours(const Request& request) {
  rx::Regex regex(request.pattern, request.mode);
  std::vector<rx::Match> matches;
  if (request.op == "findall") {
    matches = regex.find_all(request.text);
  } else {
    auto m = request.op == "search" ? regex.search(request.text, request.pos)
                                    : regex.match_at_start(request.text, request.pos);
    // The copied Match points into regex and request.text, and both outlive its use in flatten.
    if (m) matches.push_back(*m);
  }
  return flatten(regex, matches);
}

// All requests go to Python in one batch, and answers are paired with requests by position. The
// size assertion stops the test before expected[i] could be read past its end.
void compare_with_python(const std::vector<Request>& requests) {
  std::vector<vellox::test::OracleRecord> inputs;
  for (const Request& r : requests) {
    inputs.push_back({r.op, mode_name(r.mode), r.pattern, r.text, std::to_string(r.pos)});
  }
  std::vector<vellox::test::OracleRecord> expected = vellox::test::run_python_oracle(kScript, inputs);
  ASSERT_EQ(expected.size(), requests.size());
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const Request& r = requests[i];
    // The failure message names the op, pattern, mode, text and position, so a single differing
    // case can be found among hundreds.
    EXPECT_EQ(run_ours(r), expected[i]) << r.op << " /" << r.pattern << "/ (" << mode_name(r.mode) << ") in \""
                                        << r.text << "\" from " << r.pos;
  }
}

// Each pattern is run against every text in kTexts with search, findall and match, all in unicode
// mode from position 0.
const std::vector<std::string> kDocstringPatterns = {
    R"((?P<description>.*) # noqa: E501)",
    R"(:(param|return:))",
    R"(:return: (?P<type>.*))",
    R"(:param (?P<type>[\*\w]+) (?P<name>[\*\w]+)(?:\: (?P<description>.*)?)?)",
};

// The texts cover the empty text, line feeds against carriage-return line ends, several markers on
// one line, doubled spaces and tabs, missing types or descriptions, and names in non-ASCII
// scripts.
const std::vector<std::string> kTexts = {
    "",
    "Lists schedules  # noqa: E501",
    "a # noqa: E501 b # noqa: E501 c\nnext # noqa: E501",
    "first\r\nsecond # noqa: E501\r\nthird",
    "line one\nline two  # noqa: E501\n\n:param string id: The ID (required)\n:return: Job",
    ":param async bool\n:param string policy_id: Policy ID (required)\n:param list[string] tags: T\n"
    ":param int page: Page number\n:return: list[Schedule]",
    ":param int a:\n:param int b: \n:param int c:x\n:param int d e: f\n:paramx int e: g",
    ":param int a :param int b: two on a line\n:param int c: x :param int d: y",
    ":param  int a: two spaces\n:param\tint b: tab\n:param name: no type\n:param int my-name: hy",
    ":param str \xc3\xa9t\xc3\xa9: accented (\xc3\xa9)\n:param int \xd9\xa3\xd9\xa4: arabic-indic",
    ":param str e\xcc\x81x: combining mark\n:param str \xe0\xa5\xa7\xe0\xa5\xa8: devanagari digits",
    ":param str \xc7\x85x: titlecase\n:param str \xe2\x85\xb7: roman\n:param str \xc2\xbd\xc2\xb2: fractions",
    ":param str *args: star\n:param ** kw: stars\n:param str \xe6\x97\xa5\xe6\x9c\xac: cjk",
    ":param int a: carriage\r\n:param int b: return\r\n:return: X\r\n",
    ":return:X\n:return:  two\n:return:",
    "text :return: type  \n:returns: no",
};

// With 4 patterns, 16 texts and 3 ops, this sends 192 requests in one oracle run.
TEST(RegexPythonDiff, DocstringPatternsAgreeWithPython) {
  std::vector<Request> requests;
  for (const std::string& pattern : kDocstringPatterns) {
    for (const std::string& text : kTexts) {
      requests.push_back({"search", rx::Mode::unicode, pattern, text});
      requests.push_back({"findall", rx::Mode::unicode, pattern, text});
      requests.push_back({"match", rx::Mode::unicode, pattern, text});
    }
  }
  compare_with_python(requests);
}

// Each pattern and text pair gives a findall in both modes and a unicode search from the middle.
// That is 15 × 9 × 3 = 405 requests, minus the 3 skipped for \B on the empty text, plus 8 below,
// for 410 in total.
TEST(RegexPythonDiff, EmptyMatchesAndGroupsAgreeWithPython) {
  const std::vector<std::string> patterns = {
      R"(\d*)",
      R"(x*)",
      R"(\b)",
      R"(|a)",
      R"((a)|b)",
      R"(a|(b)(c)?)",
      R"(\w+)",
      R"(\W+)",
      R"(\d+)",
      R"(\s+)",
      R"(.)",
      R"(^.*$)",
      R"((?P<w>\w)(?P<rest>\w*))",
      R"(\B)",
      R"((?:)|\w)",
  };
  const std::vector<std::string> texts = {
      "",
      "a12b",
      "abc",
      "xx yxx",
      "b ac",
      "\xc3\xa9t\xc3\xa9 e\xcc\x81 \xd9\xa3\xd9\xa4 \xe2\x85\xb7\xc2\xbd",
      "tab\there\r\nnbsp\xc2\xa0"
      "end\xe3\x80\x80",
      "line\nline\r\n",
      "\xe0\xa5\xa7\xe0\xa5\xa8 \xe6\x97\xa5",
  };
  std::vector<Request> requests;
  for (const std::string& pattern : patterns) {
    for (const std::string& text : texts) {
      if (pattern == R"(\B)" && text.empty()) continue;  // a known difference, see regex.h
      requests.push_back({"findall", rx::Mode::unicode, pattern, text});
      requests.push_back({"findall", rx::Mode::bytes, pattern, text});
      // For "a12b", middle is 2, so the search starts at "2". A byte whose top two bits are 10 is
      // a UTF-8 continuation byte, and stepping back over such bytes leaves the offset at the
      // start of a character.
      std::size_t middle = text.size() / 2;  // moved back to a character boundary
      while (middle > 0 && (static_cast<unsigned char>(text[middle]) & 0xC0) == 0x80) --middle;
      requests.push_back({"search", rx::Mode::unicode, pattern, text, middle});
    }
  }
  // Search positions that start after the beginning and at the very end.
  for (std::size_t pos : {0u, 1u, 3u, 4u}) {
    // Worked through for "ab cd": search from 1 finds "b", from 3 finds "cd" and from 4 finds "d".
    // match_at_start from 0, 1, 3 and 4 gives "ab", "b", "cd" and "d".
    requests.push_back({"search", rx::Mode::unicode, R"(\w+)", "ab cd", pos});
    requests.push_back({"match", rx::Mode::unicode, R"(\w+)", "ab cd", pos});
  }
  compare_with_python(requests);
}

TEST(RegexPythonDiff, AttachmentPatternAgreesWithPython) {
  // The greedy .* backtracks until the last character it leaves is neither a quote nor '?'. So "a
  // b.csv\"; size=3" gives `a b.csv"; size=3`, and "x?\"?" gives "x". An empty quoted name gives
  // no match, because only quotes remain after "filename=". "attachment;filename=x" gives no match
  // either, since the pattern needs a space after the semicolon.
  const std::string pattern = R"(attachment; filename="?(?P<filename>.*[^"?]))";
  const std::vector<std::string> values = {
      "attachment; filename=\"report.csv\"",
      "attachment; filename=report.csv",
      "attachment; filename=\"a b.csv\"; size=3",
      "inline; attachment; filename=\"x?\"?",
      "attachment; filename=\"\"",
      "attachment;filename=x",
      "attachment; filename=\"caf\xc3\xa9.csv\"",
      "attachment; filename=\"raw\xff\xfe.csv\"",
      "attachment; filename=\"two\r\nlines\"",
  };
  std::vector<Request> requests;
  for (const std::string& value : values) {
    // Every value is searched in bytes mode, including the one holding bytes that are not UTF-8.
    requests.push_back({"search", rx::Mode::bytes, pattern, value});
    // Python cannot take the non-UTF-8 value as str; the bytes mode covers it.
    if (value.find('\xff') == std::string::npos) requests.push_back({"search", rx::Mode::unicode, pattern, value});
  }
  compare_with_python(requests);
}

// Encodes a code point as UTF-8.
std::string utf8(char32_t cp) {
  std::string out;
  vellox::text::append_utf8(out, cp);
  return out;
}

// Parses blank-separated hex items of the form FIRST-LAST, so "41-5A" gives (0x41, 0x5A). An item
// without a dash gives a range of one code point, because npos + 1 wraps to 0 and both substrings
// are then the whole item.
std::vector<std::pair<char32_t, char32_t>> parse_ranges(const std::string& text) {
  std::vector<std::pair<char32_t, char32_t>> out;
  std::istringstream in(text);
  std::string item;
  while (in >> item) {
    auto dash = item.find('-');
    out.emplace_back(std::stoul(item.substr(0, dash), nullptr, 16), std::stoul(item.substr(dash + 1), nullptr, 16));
  }
  return out;
}

// Lists the code points in the order of the ranges. The equality checks and std::set_difference
// below need this list ascending, so the ranges must arrive sorted and disjoint.
std::vector<char32_t> members(const std::vector<std::pair<char32_t, char32_t>>& ranges) {
  std::vector<char32_t> out;
  for (auto [first, last] : ranges)
    for (char32_t cp = first; cp <= last; ++cp) out.push_back(cp);
  return out;
}

std::vector<char32_t> ours(const std::string& cls) {
  // The appended \z means a one-character subject is accepted only when the class consumes that
  // whole character.
  rx::Regex regex(cls + "\\z", rx::Mode::unicode);
  std::vector<char32_t> out;
  // Surrogates are skipped because they have no UTF-8 form; because the loop runs upward, the
  // result comes out ascending.
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    if (regex.match_at_start(utf8(cp))) out.push_back(cp);
  }
  return out;
}

// Every code point, one by one: \w and \d must be Python's; \s differs only where the
// header says it does (U+001C..U+001F missing, U+180E added).
TEST(RegexPythonDiff, CharacterClassesMatchPythonOverAllCodePoints) {
  // Sends one record whose only field is "classes". It expects one answer of three range lists,
  // for \w, \d and \s in that order, and dereferences each one as present.
  std::vector<vellox::test::OracleRecord> answer = vellox::test::run_python_oracle(kScript, {{std::string("classes")}});
  ASSERT_EQ(answer.size(), 1u);
  ASSERT_EQ(answer[0].size(), 3u);
  EXPECT_EQ(ours(R"(\w)"), members(parse_ranges(*answer[0][0])));
  EXPECT_EQ(ours(R"(\d)"), members(parse_ranges(*answer[0][1])));

  // Two set differences, instead of one equality, make the test assert the documented \s
  // differences exactly, in both directions.
  std::vector<char32_t> python_space = members(parse_ranges(*answer[0][2]));
  std::vector<char32_t> our_space = ours(R"(\s)");
  std::vector<char32_t> only_python;
  std::set_difference(python_space.begin(), python_space.end(), our_space.begin(), our_space.end(),
                      std::back_inserter(only_python));
  std::vector<char32_t> only_ours;
  std::set_difference(our_space.begin(), our_space.end(), python_space.begin(), python_space.end(),
                      std::back_inserter(only_ours));
  EXPECT_EQ(only_python, (std::vector<char32_t>{0x1C, 0x1D, 0x1E, 0x1F}));
  EXPECT_EQ(only_ours, (std::vector<char32_t>{0x180E}));
}

}  // namespace
