// Parses the input as the docstring of an operation. The parser matches its patterns by
// hand where it can; here each part is found again with the patterns themselves, as the
// regex engine matches them, and the two must agree: the summary line up to the
// " # noqa: E501" suffix, the ":param type name: text" records and the ":return:" type.
// Parsing never fails, and a summary is empty or ends with ".". Docstrings are text: the
// comparison is made for input that is UTF-8, which is all the engine reads as Python does.
// Fuzz target libraries: vellox_catalogue
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "src/catalogue/docstring_parser.h"
#include "src/html/trim.h"
#include "src/html/unescape.h"
#include "src/regex/regex.h"
#include "src/text/utf8.h"

namespace {

using catalogue::DocstringParser;

void fail(const char* what, std::string_view input, std::string_view got, std::string_view wanted) {
  std::fprintf(stderr, "%s\n--- docstring ---\n%.*s\n--- got ---\n%.*s\n--- wanted ---\n%.*s\n", what,
               static_cast<int>(input.size()), input.data(), static_cast<int>(got.size()), got.data(),
               static_cast<int>(wanted.size()), wanted.data());
  std::abort();
}

const rx::Regex& pattern(std::string_view text) {
  static const rx::Regex description(DocstringParser::REGEX_DESCRIPTION);
  static const rx::Regex has_param_or_return(DocstringParser::REGEX_HAS_PARAM_OR_RETURN);
  static const rx::Regex return_type(DocstringParser::REGEX_RETURN);
  static const rx::Regex param(DocstringParser::REGEX_PARAM);
  if (text == DocstringParser::REGEX_DESCRIPTION) return description;
  if (text == DocstringParser::REGEX_HAS_PARAM_OR_RETURN) return has_param_or_return;
  if (text == DocstringParser::REGEX_RETURN) return return_type;
  return param;
}

// The description group of REGEX_DESCRIPTION's first match, or the text itself.
std::string_view without_noqa(std::string_view text) {
  const auto match = pattern(DocstringParser::REGEX_DESCRIPTION).search(text);
  return match ? *match->group("description") : text;
}

std::string with_period(std::string_view text) {
  std::string out(text);
  if (!out.empty() && out.back() != '.') out.push_back('.');
  return out;
}

// The parse as the patterns give it, step by step.
catalogue::ParsedDocstring parse_with_patterns(std::string_view text) {
  catalogue::ParsedDocstring parsed;
  const std::size_t line_end = text.find('\n');
  parsed.summary = with_period(html::trim(html::unescape(without_noqa(text.substr(0, line_end)))));
  if (line_end == std::string_view::npos) return parsed;
  std::string_view description = html::trim(text.substr(line_end + 1));
  std::string_view section;
  if (const auto marker = pattern(DocstringParser::REGEX_HAS_PARAM_OR_RETURN).search(description)) {
    section = html::trim(description.substr(marker->start()));
    description = without_noqa(html::rtrim(description.substr(0, marker->start())));
  }
  parsed.description = DocstringParser::fix_description(description);
  pattern(DocstringParser::REGEX_PARAM).for_each_match(section, [&](const rx::Match& match) {
    const std::string_view raw = match.group("description").value_or(std::string_view());
    parsed.params.push_back({std::string(*match.group("type")), std::string(*match.group("name")),
                             DocstringParser::fix_description(raw), DocstringParser::is_required(raw)});
    return true;
  });
  if (const auto match = pattern(DocstringParser::REGEX_RETURN).search(section)) {
    parsed.return_type = html::trim(html::unescape(*match->group("type")));
  }
  return parsed;
}

std::string params_text(const std::vector<catalogue::ParamRecord>& params) {
  std::string text;
  for (const catalogue::ParamRecord& param : params) {
    text += param.type + " | " + param.name + " | " + param.description + (param.required ? " | required\n" : "\n");
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const catalogue::ParsedDocstring parsed = DocstringParser().parse(text);
  if (!parsed.summary.empty() && parsed.summary.back() != '.')
    fail("a summary without its period", text, parsed.summary, "");
  if (vellox::text::find_fault(text)) return 0;
  const catalogue::ParsedDocstring wanted = parse_with_patterns(text);
  if (parsed.summary != wanted.summary) fail("the summary differs", text, parsed.summary, wanted.summary);
  if (parsed.description != wanted.description) {
    fail("the description differs", text, parsed.description, wanted.description);
  }
  const std::string got_params = params_text(parsed.params);
  const std::string wanted_params = params_text(wanted.params);
  if (got_params != wanted_params) fail("the parameters differ", text, got_params, wanted_params);
  if (parsed.return_type != wanted.return_type) {
    fail("the return type differs", text, parsed.return_type, wanted.return_type);
  }
  return 0;
}
