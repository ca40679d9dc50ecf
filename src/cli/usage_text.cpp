/*
 * Lays out a usage line. tidy_brackets runs four byte-level passes in a fixed order and strips the
 * result; split_parts cuts the text into unbreakable parts by code points; fill_lines packs those
 * parts greedily into indented lines.
 */
#include "src/cli/usage_text.h"

#include "src/cli/unicode_text.h"

namespace cli::usage_text {

namespace {

bool is_open(char c) { return c == '[' || c == '('; }
bool is_close(char c) { return c == ']' || c == ')'; }

// Only one space after each opening bracket is dropped, so "[  x" becomes "[ x".
std::string drop_space_after_open(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    out.push_back(text[i]);
    if (is_open(text[i]) && i + 1 < text.size() && text[i + 1] == ' ') ++i;
  }
  return out;
}

// Only the space right before a closing bracket is dropped, so "x  ]" becomes "x ]".
std::string drop_space_before_close(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' && i + 1 < text.size() && is_close(text[i + 1])) continue;
    out.push_back(text[i]);
  }
  return out;
}

// A pair with nothing but spaces inside, such as "[ ]" or "( )", is removed together with those
// spaces.
std::string drop_empty_pairs(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (is_open(text[i])) {
      std::size_t j = i + 1;
      while (j < text.size() && text[j] == ' ') ++j;
      if (j < text.size() && is_close(text[j])) {
        i = j + 1;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

// A "(" is unwrapped when the last ")" before the next "|" (or before the end) lies after it, so
// "(-a)" becomes "-a" while "(-a | -b)" is kept, since no ")" comes before its "|".
std::string unwrap_plain_parentheses(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '(') {
      const std::size_t bar = text.find('|', i + 1);
      const std::size_t limit = bar == std::string_view::npos ? text.size() : bar;
      const std::size_t close = text.substr(0, limit).rfind(')');
      if (close != std::string_view::npos && close > i) {
        out.append(text.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

// Length of the bracketed group that starts at `start`, or 0 when none ends before white
// space or the end of the text. The group may not cross a line feed.
std::size_t bracketed_length(const std::u32string& s, std::size_t start) {
  // Only the closer that matches the opener ends the group, so "[--tags [TAGS ...]]" ends after
  // its final "]]".
  const char32_t close = s[start] == U'(' ? U')' : U']';
  for (std::size_t k = start + 1; k < s.size() && s[k] != U'\n'; ++k) {
    if (s[k] != close) continue;
    std::size_t j = k;
    while (j < s.size() && s[j] == close) ++j;
    if (j == s.size() || text::is_space(s[j])) return j - start;
    // A closing run followed by anything but space, as in "[a]b", does not end the group; the scan
    // resumes after that run.
    k = j - 1;
  }
  return 0;
}

}  // namespace

// Empty pairs are removed before unwrapping, so an empty "()" never reaches
// unwrap_plain_parentheses.
std::string tidy_brackets(std::string_view text) {
  std::string out = drop_space_after_open(text);
  out = drop_space_before_close(out);
  out = drop_empty_pairs(out);
  out = unwrap_plain_parentheses(out);
  return text::strip(out);
}

std::vector<std::string> split_parts(std::string_view utf8) {
  const std::u32string s = text::decode(utf8);
  std::vector<std::string> parts;
  std::size_t p = 0;
  while (p < s.size()) {
    std::size_t length = 0;
    if (s[p] == U'(' || s[p] == U'[') length = bracketed_length(s, p);
    // When no group ends properly, the bracket starts an ordinary run of non-space characters
    // instead.
    if (length == 0 && !text::is_space(s[p])) {
      std::size_t q = p;
      while (q < s.size() && !text::is_space(s[q])) ++q;
      length = q - p;
    }
    if (length == 0) {
      ++p;
      continue;
    }
    parts.push_back(text::encode(std::u32string_view(s).substr(p, length)));
    p += length;
  }
  return parts;
}

std::vector<std::string> fill_lines(const std::vector<std::string>& parts, const std::string& indent, long width,
                                    std::optional<long> prefix_length) {
  std::vector<std::string> lines;
  std::string line;
  bool line_empty = true;
  // The indent is measured in bytes, while parts are measured in code points.
  const long indent_length = static_cast<long>(indent.size());
  // Starting one below the real length cancels the space counted before the first part. With
  // indent 2 and width 10: "ab" gives 1 + 1 + 2 = 4, and "cdefg" gives 4 + 1 + 5 = 10, which still
  // fits.
  long line_length = (prefix_length ? *prefix_length : indent_length) - 1;
  for (const std::string& part : parts) {
    const long part_length = static_cast<long>(text::length(part));
    // Nothing moves to a new line while the line is empty, so a part longer than the width stands
    // alone on its line.
    if (line_length + 1 + part_length > width && !line_empty) {
      lines.push_back(indent + line);
      line.clear();
      line_empty = true;
      line_length = indent_length - 1;
    }
    if (!line_empty) line.push_back(' ');
    line += part;
    line_empty = false;
    line_length += part_length + 1;
  }
  if (!line_empty) lines.push_back(indent + line);
  // The first line was counted after the prefix instead of the indent, so it is returned without
  // the indent.
  if (prefix_length && !lines.empty()) lines.front().erase(0, indent.size());
  return lines;
}

}  // namespace cli::usage_text
