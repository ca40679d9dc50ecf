#pragma once
// Renders texts and entry values the way the parser's messages show them: a text in quotes
// with its special characters escaped, None for no value, True/False, lists in brackets.
#include <string>
#include <string_view>

#include "src/cli/option_settings.h"

namespace cli {

// A text between quotes: single quotes unless the text holds a single quote and no double
// quote; backslashes, the enclosing quote and unprintable characters escaped.
std::string quote_text(std::string_view utf8);

// The plain form of a value: a text as it stands, a list as its quoted items in brackets.
std::string display_value(const Value& value);

// Like display_value, but a text is quoted.
std::string describe_value(const Value& value);

// A list of texts: its quoted items between brackets, separated by ", ".
std::string quote_list(const std::vector<std::string>& items);

}  // namespace cli
