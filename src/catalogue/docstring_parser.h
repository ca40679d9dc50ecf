#pragma once
// Reads the docstring of an operation, or of a model field's setter, of the generated API
// client: a summary line, a description, ":param type name: text" lines and a
// ":return: type" line. The result feeds the command help and the query and body options.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace catalogue {

struct ParamRecord {
  std::string type;
  std::string name;
  std::string description;  // cleaned, without the "(required)" marker
  bool required = false;    // the raw description held "(required)"
};

struct ParsedDocstring {
  std::string summary;      // empty, or ending with "."
  std::string description;  // may hold line feeds
  std::vector<ParamRecord> params;
  std::string return_type;
};

class DocstringParser {
 public:
  // Pattern texts in Python re syntax; each is compiled once per process on first use.
  static constexpr std::string_view REGEX_DESCRIPTION = "(?P<description>.*) # noqa: E501";
  static constexpr std::string_view REGEX_HAS_PARAM_OR_RETURN = ":(param|return:)";
  static constexpr std::string_view REGEX_RETURN = ":return: (?P<type>.*)";
  static constexpr std::string_view REGEX_PARAM =
      R"(:param (?P<type>[\*\w]+) (?P<name>[\*\w]+)(?:\: (?P<description>.*)?)?)";
  static constexpr std::string_view STR_REQUIRED = "(required)";

  // Never fails: an absent docstring, or text out of format, gives empty parts or stays
  // in the description.
  ParsedDocstring parse(std::optional<std::string_view> docstring) const;

  // True when the text is absent or empty.
  static bool is_string_empty(std::optional<std::string_view> text);
  // The text without Unicode white space at either end.
  static std::optional<std::string_view> trim(std::optional<std::string_view> text);
  // The text with its HTML character references decoded.
  static std::optional<std::string> pretty(std::optional<std::string_view> text);
  // The text with every "(required)" removed.
  static std::optional<std::string> clean_required(std::optional<std::string_view> text);
  // The text ending with ".", unless it is absent or empty.
  static std::optional<std::string> append_period(std::optional<std::string_view> text);
  // True when the text contains "(required)".
  static bool is_required(std::string_view text);
  // clean_required, pretty, trim, then every "<br/>" turned into a line feed.
  static std::string fix_description(std::string_view text);
};

}  // namespace catalogue
