#include "catalogue/docstring_parser.h"

#include "html/trim.h"
#include "html/unescape.h"
#include "regex/regex.h"

namespace catalogue {

namespace {

// The suffix that REGEX_DESCRIPTION ends with, and the texts without which the other
// patterns cannot match; checking for them first skips the regex engine for most texts
// without changing any result.
constexpr std::string_view kNoqaSuffix = " # noqa: E501";
constexpr std::string_view kParamWord = ":param";
constexpr std::string_view kReturnWord = ":return:";
constexpr std::string_view kParamStart = ":param ";
constexpr std::string_view kReturnStart = ":return: ";
constexpr std::string_view kLineBreakTag = "<br/>";

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

const rx::Regex& regex_description() {
  static const rx::Regex regex(DocstringParser::REGEX_DESCRIPTION);
  return regex;
}
const rx::Regex& regex_has_param_or_return() {
  static const rx::Regex regex(DocstringParser::REGEX_HAS_PARAM_OR_RETURN);
  return regex;
}
const rx::Regex& regex_return() {
  static const rx::Regex regex(DocstringParser::REGEX_RETURN);
  return regex;
}
const rx::Regex& regex_param() {
  static const rx::Regex regex(DocstringParser::REGEX_PARAM);
  return regex;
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

// The part before the noqa suffix when REGEX_DESCRIPTION finds one, else the text itself.
std::string_view cut_noqa_suffix(std::string_view text) {
  if (!contains(text, kNoqaSuffix)) return text;
  std::optional<rx::Match> match = regex_description().search(text);
  if (!match) return text;
  return match->group("description").value_or(std::string_view());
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
  if (contains(description, kParamWord) || contains(description, kReturnWord)) {
    if (std::optional<rx::Match> marker = regex_has_param_or_return().search(description)) {
      section = html::trim(description.substr(marker->start()));
      description = cut_noqa_suffix(html::rtrim(description.substr(0, marker->start())));
    }
  }
  parsed.description = fix_description(description);

  if (contains(section, kParamStart)) {
    regex_param().for_each_match(section, [&](const rx::Match& match) {
      std::string_view raw = match.group("description").value_or(std::string_view());
      parsed.params.push_back(ParamRecord{std::string(*match.group("type")), std::string(*match.group("name")),
                                          fix_description(raw), is_required(raw)});
      return true;
    });
  }
  if (contains(section, kReturnStart)) {
    if (std::optional<rx::Match> match = regex_return().search(section)) {
      parsed.return_type = clean_return_type(match->group("type").value_or(std::string_view()));
    }
  }
  return parsed;
}

}  // namespace catalogue
