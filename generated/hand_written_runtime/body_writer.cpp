/*
 * Serialises a JSON value as compact text by recursing through append one kind at a time, with no
 * whitespace between tokens, as in {"a":[1,true]}. Members are written in the object's own
 * iteration order. Any text, key or number without a JSON form throws, so compact_json never
 * returns a partial body.
 */
#include "generated/hand_written_runtime/body_writer.h"

#include <cmath>

#include "src/common/failures.h"
#include "src/json/float_format.h"
#include "src/json/utf8.h"
#include "src/json/writer.h"

namespace vellox::api {
namespace {

void append(std::string& out, const json::Value& value) {
  switch (value.kind()) {
    case json::Value::Kind::Null:
      out += "null";
      break;
    case json::Value::Kind::Bool:
      out += value.as_bool() ? "true" : "false";
      break;
    case json::Value::Kind::Integer:
      out += value.integer_digits();
      break;
    case json::Value::Kind::Double:
      // A number kept as its literal text is written back verbatim rather than through the double.
      if (const std::string* literal = value.out_of_range_literal()) {
        out += *literal;
      } else {
        if (!std::isfinite(value.as_double())) {
          throw vellox::InvalidValueError("a number that is not finite has no JSON form");
        }
        json::append_float_repr(out, value.as_double());
      }
      break;
    case json::Value::Kind::String:
      // Values and keys are checked as strict UTF-8 before they are escaped, so invalid text
      // throws instead of being written.
      utf8::validate_strict(value.as_string());
      json::append_json_string(out, value.as_string());
      break;
    case json::Value::Kind::Array: {
      out += '[';
      bool first = true;
      for (const json::Value& item : value.as_array()) {
        if (!first) out += ',';
        first = false;
        append(out, item);
      }
      out += ']';
      break;
    }
    case json::Value::Kind::Object: {
      out += '{';
      bool first = true;
      for (const auto& [key, item] : value.as_object()) {
        if (!first) out += ',';
        first = false;
        utf8::validate_strict(key);
        json::append_json_string(out, key);
        out += ':';
        append(out, item);
      }
      out += '}';
      break;
    }
  }
}

}  // namespace

std::string compact_json(const json::Value& value) {
  std::string out;
  append(out, value);
  return out;
}

}  // namespace vellox::api
