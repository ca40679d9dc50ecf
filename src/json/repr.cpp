#include "src/json/repr.h"

#include "src/json/float_format.h"
#include "src/text/repr.h"

namespace json {

void append_repr_text(std::string& out, std::string_view text) {
  vellox::text::append_repr(out, text, vellox::text::Form::wtf8, vellox::text::BadByte::hex_escape);
}

void append_repr_bytes(std::string& out, std::string_view bytes) { vellox::text::append_repr_bytes(out, bytes); }

void append_repr(std::string& out, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null:
      out += "None";
      return;
    case Value::Kind::Bool:
      out += v.as_bool() ? "True" : "False";
      return;
    case Value::Kind::Integer:
      out += v.integer_digits();
      return;
    case Value::Kind::Double:
      if (const std::string* literal = v.out_of_range_literal()) {
        out += *literal;
      } else {
        append_float_repr(out, v.as_double());
      }
      return;
    case Value::Kind::String:
      append_repr_text(out, v.as_string());
      return;
    case Value::Kind::Array: {
      out.push_back('[');
      bool first = true;
      for (const Value& item : v.as_array()) {
        if (!first) out += ", ";
        first = false;
        append_repr(out, item);
      }
      out.push_back(']');
      return;
    }
    case Value::Kind::Object: {
      out.push_back('{');
      bool first = true;
      for (const auto& [key, member] : v.as_object()) {
        if (!first) out += ", ";
        first = false;
        append_repr_text(out, key);
        out += ": ";
        append_repr(out, member);
      }
      out.push_back('}');
      return;
    }
  }
}

std::string repr(const Value& v) {
  std::string out;
  append_repr(out, v);
  return out;
}

std::string repr_text(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 2);
  append_repr_text(out, utf8);
  return out;
}

std::string repr_bytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 3);
  append_repr_bytes(out, bytes);
  return out;
}

}  // namespace json
