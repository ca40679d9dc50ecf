#pragma once
// The JSON writer used for the outcome record: keys sorted by code point at every
// depth, four spaces of indentation per level, pure ASCII output.
#include <string>

#include "src/json/value.h"
#include "src/text/chunked_output.h"

namespace json {

// Writes v in the record layout, with no line break after it. Throws
// vellox::InvalidValueError for a value that has no JSON form: a NaN or infinite double.
// A byte of a text (key or value) that is not UTF-8 is written as its surrogate escape
// (0xff as \udcff), and keys sort by code point with those escapes: the output is what
// Python's json.dumps writes for the text decoded with surrogate escapes.
std::string dump_pretty(const Value& v);

// Writes the same bytes as dump_pretty into `out`, piece by piece; `depth` is the nesting
// level the value stands at (its inner lines are indented from there). Throws like
// dump_pretty, possibly after part of the value has been written: ask has_json_form first.
void write_pretty(vellox::text::ChunkedOutput& out, const Value& v, std::size_t depth = 0);

// False when dump_pretty would refuse the value: it holds a NaN or infinite double.
bool has_json_form(const Value& v);

// Appends the JSON string literal of a text, every non-ASCII character escaped, an
// undecodable byte as its surrogate escape.
void append_json_string(std::string& out, std::string_view text);

}  // namespace json
