#pragma once
// The JSON writer used for the outcome record: keys sorted by code point at every
// depth, four spaces of indentation per level, pure ASCII output.
#include <string>

#include "json/value.h"

namespace json {

// Writes v in the record layout, with no line break after it. Throws
// vellox::InvalidValueError for a value that has no JSON form: a NaN or infinite
// double, or a text that is not UTF-8.
std::string dump_pretty(const Value& v);

// Appends the JSON string literal of a text, every non-ASCII character escaped.
void append_json_string(std::string& out, std::string_view text);

}  // namespace json
