#pragma once
// Python's repr of texts and bytes: single quotes, or double quotes when the text holds a
// single quote and no double quote; a backslash before backslashes and the enclosing quote;
// \t \n \r; every other code point that is not printable as \xNN, \uNNNN or \UNNNNNNNN.
#include <string>
#include <string_view>

#include "src/text/chunked_output.h"
#include "src/text/utf8.h"

namespace vellox::text {

// How a byte that does not decode is shown.
enum class BadByte {
  surrogate_escape,  // as its surrogate escape, '\udcff': Python's view of a text decoded
                     // with surrogate escapes
  hex_escape,        // as the byte itself, '\xff'
};

void append_repr(std::string& out, std::u32string_view text);
std::string repr(std::u32string_view text);

// The repr of the code points of `text`, read in the given form.
void append_repr(std::string& out, std::string_view text, Form form = Form::strict,
                 BadByte bad = BadByte::surrogate_escape);
void append_repr(ChunkedOutput& out, std::string_view text, Form form = Form::strict,
                 BadByte bad = BadByte::surrogate_escape);
std::string repr(std::string_view text, Form form = Form::strict, BadByte bad = BadByte::surrogate_escape);

// b'...' by the same quoting rule, every byte outside printable ASCII as \xNN.
void append_repr_bytes(std::string& out, std::string_view bytes);
void append_repr_bytes(ChunkedOutput& out, std::string_view bytes);
std::string repr_bytes(std::string_view bytes);

}  // namespace vellox::text
