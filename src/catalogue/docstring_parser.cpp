#include "src/catalogue/docstring_parser.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "src/html/trim.h"
#include "src/html/unescape.h"
#include "src/regex/regex.h"

namespace catalogue {

namespace {

// The fixed texts of the patterns. Every pattern but REGEX_PARAM is matched by hand
// below, with the same result as the regex engine would give: each of them is a fixed
// text followed by the rest of its line. REGEX_PARAM is matched by hand when its text is
// ASCII, where its word characters are [A-Za-z0-9_]; other text goes to the engine,
// which knows the Unicode word characters. Start-up then compiles no pattern at all.
constexpr std::string_view kNoqaSuffix = " # noqa: E501";
constexpr std::string_view kParamWord = ":param";
constexpr std::string_view kReturnWord = ":return:";
constexpr std::string_view kParamStart = ":param ";
constexpr std::string_view kReturnStart = ":return: ";
constexpr std::string_view kLineBreakTag = "<br/>";

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

const rx::Regex& regex_param() {
  static const rx::Regex regex(DocstringParser::REGEX_PARAM);
  return regex;
}

// Eight bytes at a time: a byte of a non-ASCII character has its high bit set.
bool is_ascii(std::string_view text) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t at = 0;
  for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
    std::uint64_t bytes;
    std::memcpy(&bytes, text.data() + at, sizeof bytes);
    if ((bytes & kHighBits) != 0) return false;
  }
  for (; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) >= 0x80) return false;
  }
  return true;
}

// The end of the line that holds `at`: the next line feed, or the end of the text.
std::size_t line_end_from(std::string_view text, std::size_t at) {
  const std::size_t end = text.find('\n', at);
  return end == std::string_view::npos ? text.size() : end;
}

// [\*\w] of an ASCII text.
bool is_param_word_char(char c) {
  return c == '*' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::size_t word_run_end(std::string_view text, std::size_t at) {
  while (at < text.size() && is_param_word_char(text[at])) ++at;
  return at;
}

// Every match of REGEX_PARAM in an ASCII text, left to right, not overlapping: each one
// starts at an occurrence of ":param "; a word run ends at the first other character, so
// greedy matching leaves no choice; the description, when ": " follows the name, is the
// rest of the line.
template <typename Visit>
void for_each_param_ascii(std::string_view section, Visit visit) {
  std::size_t from = 0;
  for (std::size_t at = section.find(kParamStart, from); at != std::string_view::npos;
       at = section.find(kParamStart, from)) {
    const std::size_t type_start = at + kParamStart.size();
    const std::size_t type_end = word_run_end(section, type_start);
    if (type_end == type_start || type_end == section.size() || section[type_end] != ' ') {
      from = at + 1;
      continue;
    }
    const std::size_t name_start = type_end + 1;
    const std::size_t name_end = word_run_end(section, name_start);
    if (name_end == name_start) {
      from = at + 1;
      continue;
    }
    std::string_view description;
    std::size_t match_end = name_end;
    if (section.substr(name_end, 2) == ": ") {
      match_end = line_end_from(section, name_end + 2);
      description = section.substr(name_end + 2, match_end - name_end - 2);
    }
    visit(section.substr(type_start, type_end - type_start), section.substr(name_start, name_end - name_start),
          description);
    from = match_end;
  }
}

// Every occurrence of `from` replaced by `to`, left to right, in one pass.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t done = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, done)) {
    out.append(text.substr(done, at - done));
    out.append(to);
    done = at + from.size();
  }
  out.append(text.substr(done));
  return out;
}

// The first occurrence of kNoqaSuffix. The search is for its "#", which docstrings rarely
// hold, rather than for its leading space, which they hold in every word.
std::size_t find_noqa_suffix(std::string_view text) {
  const std::string_view after_space = kNoqaSuffix.substr(1);
  for (std::size_t at = text.find(after_space, 1); at != std::string_view::npos; at = text.find(after_space, at + 1)) {
    if (text[at - 1] == ' ') return at - 1;
  }
  return std::string_view::npos;
}

// The description group of REGEX_DESCRIPTION when it matches, else the text itself. The
// leftmost match starts at the beginning of the first line that holds the suffix, and
// its greedy ".*" takes that line up to the last occurrence of the suffix in it.
std::string_view cut_noqa_suffix(std::string_view text) {
  const std::size_t first = find_noqa_suffix(text);
  if (first == std::string_view::npos) return text;
  const std::size_t previous_break = text.rfind('\n', first);
  const std::size_t line_start = previous_break == std::string_view::npos ? 0 : previous_break + 1;
  const std::string_view line = text.substr(line_start, line_end_from(text, first) - line_start);
  std::size_t last = first - line_start;
  for (std::size_t next = find_noqa_suffix(line.substr(last + 1)); next != std::string_view::npos;
       next = find_noqa_suffix(line.substr(last + 1))) {
    last += 1 + next;
  }
  return line.substr(0, last);
}

// Where REGEX_HAS_PARAM_OR_RETURN first matches: the earlier of ":param" and ":return:".
std::size_t param_or_return_start(std::string_view text) {
  return std::min(text.find(kParamWord), text.find(kReturnWord));
}

// pretty, then trim, then append_period.
std::string clean_summary(std::string_view summary) {
  std::string decoded;
  if (contains(summary, "&")) {
    decoded = html::unescape(summary);
    summary = decoded;
  }
  summary = html::trim(summary);
  std::string out;
  out.reserve(summary.size() + 1);
  out.append(summary);
  if (!out.empty() && out.back() != '.') out.push_back('.');
  return out;
}

// pretty, then trim.
std::string clean_return_type(std::string_view type) {
  if (!contains(type, "&")) return std::string(html::trim(type));
  return std::string(html::trim(html::unescape(type)));
}

}  // namespace

bool DocstringParser::is_string_empty(std::optional<std::string_view> text) { return !text || text->empty(); }

std::optional<std::string_view> DocstringParser::trim(std::optional<std::string_view> text) {
  if (is_string_empty(text)) return text;
  return html::trim(*text);
}

std::optional<std::string> DocstringParser::pretty(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  return html::unescape(*text);
}

std::optional<std::string> DocstringParser::clean_required(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  if (!is_required(*text)) return std::string(*text);
  return replace_all(*text, STR_REQUIRED, "");
}

std::optional<std::string> DocstringParser::append_period(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::string out(*text);
  if (!out.empty() && out.back() != '.') out.push_back('.');
  return out;
}

bool DocstringParser::is_required(std::string_view text) { return contains(text, STR_REQUIRED); }

std::string DocstringParser::fix_description(std::string_view text) {
  std::string without_marker;
  if (is_required(text)) {
    without_marker = replace_all(text, STR_REQUIRED, "");
    text = without_marker;
  }
  std::string decoded;
  if (contains(text, "&")) {
    decoded = html::unescape(text);
    text = decoded;
  }
  text = html::trim(text);
  if (!contains(text, kLineBreakTag)) return std::string(text);
  return replace_all(text, kLineBreakTag, "\n");
}

ParsedDocstring DocstringParser::parse(std::optional<std::string_view> docstring) const {
  ParsedDocstring parsed;
  if (!docstring) return parsed;  // every part empty, as cleaning empty texts gives

  std::string_view text = *docstring;
  std::size_t line_end = text.find('\n');
  std::string_view summary = cut_noqa_suffix(text.substr(0, line_end));
  parsed.summary = clean_summary(summary);
  if (line_end == std::string_view::npos) return parsed;

  std::string_view description = html::trim(text.substr(line_end + 1));
  std::string_view section;
  if (const std::size_t marker = param_or_return_start(description); marker != std::string_view::npos) {
    section = html::trim(description.substr(marker));
    description = cut_noqa_suffix(html::rtrim(description.substr(0, marker)));
  }
  parsed.description = fix_description(description);

  const auto add_param = [&](std::string_view type, std::string_view name, std::string_view raw) {
    parsed.params.push_back(ParamRecord{std::string(type), std::string(name), fix_description(raw), is_required(raw)});
  };
  if (!contains(section, kParamStart)) {
    // no parameter can match
  } else if (is_ascii(section)) {
    for_each_param_ascii(section, add_param);
  } else {
    regex_param().for_each_match(section, [&](const rx::Match& match) {
      add_param(*match.group("type"), *match.group("name"), match.group("description").value_or(std::string_view()));
      return true;
    });
  }
  // REGEX_RETURN: the rest of the line after the first ":return: ".
  if (const std::size_t at = section.find(kReturnStart); at != std::string_view::npos) {
    const std::size_t type_start = at + kReturnStart.size();
    parsed.return_type = clean_return_type(section.substr(type_start, line_end_from(section, type_start) - type_start));
  }
  return parsed;
}

}  // namespace catalogue
