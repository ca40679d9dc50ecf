#pragma once
// The plain one-line rendering of values, as Python's repr writes them:
// {'a': 1, 'b': [True, None, 'x']}, texts in quotes, bytes as b'...'.
#include <string>
#include <string_view>

#include "src/json/value.h"
#include "src/text/chunked_output.h"

namespace json {

// Objects in insertion order, True/False/None, numbers as the JSON writer writes
// them (an out-of-range number as its text, a non-finite double as inf/-inf/nan).
std::string repr(const Value& v);

// A text as Python's repr writes it: between single quotes, or double quotes when it holds
// a single quote and no double quote; a backslash before backslashes and the enclosing
// quote; \n \r \t; every other code point that is not printable as \xNN, \uNNNN or
// \UNNNNNNNN, lone surrogates included. A byte that is not UTF-8 is written \xNN.
std::string repr_text(std::string_view utf8);

// b'...' by the same quoting rule, every byte outside printable ASCII as \xNN.
std::string repr_bytes(std::string_view bytes);

void append_repr(std::string& out, const Value& v);
void append_repr_text(std::string& out, std::string_view utf8);
void append_repr_bytes(std::string& out, std::string_view bytes);

// The same renderings, written piece by piece.
void append_repr(vellox::text::ChunkedOutput& out, const Value& v);
void append_repr_text(vellox::text::ChunkedOutput& out, std::string_view utf8);
void append_repr_bytes(vellox::text::ChunkedOutput& out, std::string_view bytes);

}  // namespace json
