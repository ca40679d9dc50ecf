/*
 * Renders a Value as Python's repr would print it. One template walks the value depth first and
 * writes through either a std::string or a ChunkedOutput, since it only calls append with a
 * string_view and push_back. Texts and object keys both go through append_repr_text, so keys come
 * out quoted like values. The public wrappers at the end only pick the output kind or build a
 * fresh string.
 */
#include "src/json/repr.h"

#include "src/json/float_format.h"
#include "src/text/repr.h"

namespace json {

void append_repr_text(std::string& out, std::string_view text) {
  vellox::text::append_repr(out, text, vellox::text::Form::wtf8, vellox::text::BadByte::hex_escape);
}

void append_repr_text(vellox::text::ChunkedOutput& out, std::string_view text) {
  vellox::text::append_repr(out, text, vellox::text::Form::wtf8, vellox::text::BadByte::hex_escape);
}

void append_repr_bytes(std::string& out, std::string_view bytes) { vellox::text::append_repr_bytes(out, bytes); }

void append_repr_bytes(vellox::text::ChunkedOutput& out, std::string_view bytes) {
  vellox::text::append_repr_bytes(out, bytes);
}

namespace {

// Serves both a whole string and a chunked output, with the same bytes.
template <typename Out>
void append_value_repr(Out& out, const Value& v) {
  // Every case returns, so each kind writes exactly one rendering.
  switch (v.kind()) {
    case Value::Kind::Null:
      out.append(std::string_view("None"));
      return;
    case Value::Kind::Bool:
      out.append(std::string_view(v.as_bool() ? "True" : "False"));
      return;
    case Value::Kind::Integer:
      // The digits are written as the reader kept them, so an integer of any length stays exact.
      out.append(std::string_view(v.integer_digits()));
      return;
    case Value::Kind::Double:
      // A number beyond double range is written in its source text, so 1e400 stays 1e400 rather
      // than becoming inf.
      if (const std::string* literal = v.out_of_range_literal()) {
        out.append(std::string_view(*literal));
      } else {
        std::string digits;
        append_float_repr(digits, v.as_double());
        out.append(std::string_view(digits));
      }
      return;
    case Value::Kind::String:
      append_repr_text(out, v.as_string());
      return;
    case Value::Kind::Array: {
      out.push_back('[');
      bool first = true;
      for (const Value& item : v.as_array()) {
        // The separator goes before every item but the first, so an empty array gives "[]" and one
        // item has no trailing comma.
        if (!first) out.append(std::string_view(", "));
        first = false;
        // Recursion goes as deep as the value nests.
        append_value_repr(out, item);
      }
      out.push_back(']');
      return;
    }
    case Value::Kind::Object: {
      out.push_back('{');
      bool first = true;
      for (const auto& [key, member] : v.as_object()) {
        if (!first) out.append(std::string_view(", "));
        first = false;
        append_repr_text(out, key);
        out.append(std::string_view(": "));
        append_value_repr(out, member);
      }
      out.push_back('}');
      return;
    }
  }
}

}  // namespace

void append_repr(std::string& out, const Value& v) { append_value_repr(out, v); }

void append_repr(vellox::text::ChunkedOutput& out, const Value& v) { append_value_repr(out, v); }

std::string repr(const Value& v) {
  std::string out;
  append_repr(out, v);
  return out;
}

std::string repr_text(std::string_view utf8) {
  std::string out;
  // Two extra bytes for the enclosing quotes; escapes may still grow the string past this.
  out.reserve(utf8.size() + 2);
  append_repr_text(out, utf8);
  return out;
}

std::string repr_bytes(std::string_view bytes) {
  std::string out;
  // Three extra bytes for the b prefix and the two quotes.
  out.reserve(bytes.size() + 3);
  append_repr_bytes(out, bytes);
  return out;
}

}  // namespace json
