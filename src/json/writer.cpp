#include "json/writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/failures.h"
#include "json/float_format.h"
#include "json/wtf8.h"

namespace json {

namespace {

constexpr char HEX[] = "0123456789abcdef";

void append_u_escape(std::string& out, char32_t unit) {
  out += "\\u";
  out.push_back(HEX[(unit >> 12) & 0xF]);
  out.push_back(HEX[(unit >> 8) & 0xF]);
  out.push_back(HEX[(unit >> 4) & 0xF]);
  out.push_back(HEX[unit & 0xF]);
}

bool needs_escape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '"' || c == '\\' || c >= 0x80; }

void append_indent(std::string& out, std::size_t depth) {
  out.push_back('\n');
  out.append(depth * 4, ' ');
}

void write(std::string& out, const Value& v, std::size_t depth);

void write_array(std::string& out, const Value::Array& items, std::size_t depth) {
  if (items.empty()) {
    out += "[]";
    return;
  }
  out.push_back('[');
  bool first = true;
  for (const Value& item : items) {
    if (!first) out.push_back(',');
    first = false;
    append_indent(out, depth + 1);
    write(out, item, depth + 1);
  }
  append_indent(out, depth);
  out.push_back(']');
}

void write_object(std::string& out, const Value::Object& members, std::size_t depth) {
  if (members.empty()) {
    out += "{}";
    return;
  }
  // Byte order of UTF-8 is code point order.
  std::vector<const std::pair<std::string, Value>*> sorted;
  sorted.reserve(members.size());
  for (const auto& member : members) sorted.push_back(&member);
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
  out.push_back('{');
  bool first = true;
  for (const auto* member : sorted) {
    if (!first) out.push_back(',');
    first = false;
    append_indent(out, depth + 1);
    append_json_string(out, member->first);
    out += ": ";
    write(out, member->second, depth + 1);
  }
  append_indent(out, depth);
  out.push_back('}');
}

void write(std::string& out, const Value& v, std::size_t depth) {
  switch (v.kind()) {
    case Value::Kind::Null: out += "null"; return;
    case Value::Kind::Bool: out += v.as_bool() ? "true" : "false"; return;
    case Value::Kind::Integer: out += v.integer_digits(); return;
    case Value::Kind::Double: {
      if (const std::string* literal = v.out_of_range_literal()) {
        out += *literal;
        return;
      }
      double d = v.as_double();
      if (!std::isfinite(d)) throw vellox::InvalidValueError("Out of range float values are not JSON compliant");
      append_float_repr(out, d);
      return;
    }
    case Value::Kind::String: append_json_string(out, v.as_string()); return;
    case Value::Kind::Array: write_array(out, v.as_array(), depth); return;
    case Value::Kind::Object: write_object(out, v.as_object(), depth); return;
  }
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out.push_back('"');
  std::size_t i = 0;
  const std::size_t size = text.size();
  while (i < size) {
    std::size_t run = i;
    while (run < size && !needs_escape(static_cast<unsigned char>(text[run]))) ++run;
    out.append(text, i, run - i);
    i = run;
    if (i >= size) break;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"': out += "\\\""; ++i; continue;
      case '\\': out += "\\\\"; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      case '\b': out += "\\b"; ++i; continue;
      case '\f': out += "\\f"; ++i; continue;
      default: break;
    }
    if (c < 0x80) {
      append_u_escape(out, c);
      ++i;
      continue;
    }
    char32_t cp = wtf8::next_code_point(text, i);
    if (cp == wtf8::INVALID) throw vellox::InvalidValueError("text is not valid UTF-8");
    if (cp >= 0x10000) {
      cp -= 0x10000;
      append_u_escape(out, 0xD800 + (cp >> 10));
      append_u_escape(out, 0xDC00 + (cp & 0x3FF));
    } else {
      append_u_escape(out, cp);
    }
  }
  out.push_back('"');
}

std::string dump_pretty(const Value& v) {
  std::string out;
  write(out, v, 0);
  return out;
}

}  // namespace json
