#include "json/repr.h"

#include "json/float_format.h"
#include "json/wtf8.h"

namespace json {

namespace {

constexpr char HEX[] = "0123456789abcdef";

char choose_quote(std::string_view text) {
  bool has_single = text.find('\'') != std::string_view::npos;
  bool has_double = text.find('"') != std::string_view::npos;
  return has_single && !has_double ? '"' : '\'';
}

void append_x_escape(std::string& out, unsigned c) {
  out += "\\x";
  out.push_back(HEX[(c >> 4) & 0xF]);
  out.push_back(HEX[c & 0xF]);
}

// Writes an ASCII byte inside quotes; false when c is not ASCII.
bool append_ascii(std::string& out, unsigned char c, char quote) {
  if (c >= 0x80) return false;
  if (c == static_cast<unsigned char>(quote) || c == '\\') {
    out.push_back('\\');
    out.push_back(static_cast<char>(c));
  } else if (c == '\n') {
    out += "\\n";
  } else if (c == '\r') {
    out += "\\r";
  } else if (c == '\t') {
    out += "\\t";
  } else if (c < 0x20 || c == 0x7F) {
    append_x_escape(out, c);
  } else {
    out.push_back(static_cast<char>(c));
  }
  return true;
}

}  // namespace

void append_repr_text(std::string& out, std::string_view text) {
  const char quote = choose_quote(text);
  out.push_back(quote);
  std::size_t i = 0;
  while (i < text.size()) {
    if (append_ascii(out, static_cast<unsigned char>(text[i]), quote)) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    const char32_t cp = wtf8::next_code_point(text, i);
    if (cp == wtf8::INVALID) {
      append_x_escape(out, static_cast<unsigned char>(text[start]));
    } else if (cp < 0xA0) {  // the C1 control characters
      append_x_escape(out, cp);
    } else if (wtf8::is_surrogate(cp)) {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out.push_back(HEX[(cp >> shift) & 0xF]);
    } else {
      out.append(text, start, i - start);
    }
  }
  out.push_back(quote);
}

void append_repr_bytes(std::string& out, std::string_view bytes) {
  const char quote = choose_quote(bytes);
  out += 'b';
  out.push_back(quote);
  for (char c : bytes) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (!append_ascii(out, u, quote)) append_x_escape(out, u);
  }
  out.push_back(quote);
}

void append_repr(std::string& out, const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: out += "None"; return;
    case Value::Kind::Bool: out += v.as_bool() ? "True" : "False"; return;
    case Value::Kind::Integer: out += v.integer_digits(); return;
    case Value::Kind::Double:
      if (const std::string* literal = v.out_of_range_literal()) {
        out += *literal;
      } else {
        append_float_repr(out, v.as_double());
      }
      return;
    case Value::Kind::String: append_repr_text(out, v.as_string()); return;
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
