#pragma once
// The JSON reader: one whole document (RFC 8259) of any kind, white space around it.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "src/json/value.h"

namespace json {

// Arrays and objects nested deeper than this are refused rather than risking the stack.
constexpr std::size_t MAX_NESTING_DEPTH = 1000;

// A document that does not read as JSON. what() is
// "<reason>: line <l> column <c> (char <p>)", the position counted in characters.
// Input that is not UTF-8 gives the decoder's message instead, with no position part.
class ParseError : public std::runtime_error {
 public:
  struct Location {
    std::size_t chars;   // characters before the fault
    std::size_t line;    // from 1
    std::size_t column;  // from 1
  };
  ParseError(const std::string& reason, std::string_view document, std::size_t byte_offset);
  ParseError(const std::string& reason, const Location& at);
  explicit ParseError(const std::string& message);

  const std::string& reason() const { return reason_; }
  std::size_t position() const { return position_; }
  std::size_t line() const { return line_; }
  std::size_t column() const { return column_; }

 private:
  std::string reason_;
  std::size_t position_ = 0;
  std::size_t line_ = 0;
  std::size_t column_ = 0;
};

// Reads utf8_text as one JSON document. Integers keep every digit; a number with a
// fraction or exponent is a double, one beyond the range of a double is kept as its
// text; of a key repeated in an object the last value counts, at the key's first
// place. NaN and Infinity are refused. Throws ParseError.
Value parse(std::string_view utf8_text);

}  // namespace json
