#include "cli/value_text.h"

#include <cstdio>

#include "cli/unicode_text.h"

namespace cli {

namespace {

void append_hex(std::string& out, char prefix, char32_t c, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\%c%0*x", prefix, digits, static_cast<unsigned>(c));
  out += buffer;
}

}  // namespace

std::string quote_text(std::string_view utf8) {
  const std::u32string text = text::decode(utf8);
  bool has_single = false;
  bool has_double = false;
  for (const char32_t c : text) {
    has_single = has_single || c == '\'';
    has_double = has_double || c == '"';
  }
  const char32_t quote = has_single && !has_double ? U'"' : U'\'';
  std::u32string plain;  // printable characters waiting to be encoded
  std::string out;
  out.push_back(static_cast<char>(quote));
  const auto flush = [&] {
    out += text::encode(plain);
    plain.clear();
  };
  for (const char32_t c : text) {
    if (c == quote || c == '\\') {
      flush();
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c == '\t' || c == '\n' || c == '\r') {
      flush();
      out += c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
    } else if (text::is_printable(c)) {
      plain.push_back(c);
    } else {
      flush();
      if (c <= 0xFF) {
        append_hex(out, 'x', c, 2);
      } else if (c <= 0xFFFF) {
        append_hex(out, 'u', c, 4);
      } else {
        append_hex(out, 'U', c, 8);
      }
    }
  }
  flush();
  out.push_back(static_cast<char>(quote));
  return out;
}

std::string display_value(const Value& value) {
  if (std::holds_alternative<std::monostate>(value)) return "None";
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
  if (const long long* number = std::get_if<long long>(&value)) return std::to_string(*number);
  if (const std::string* text = std::get_if<std::string>(&value)) return *text;
  return quote_list(std::get<std::vector<std::string>>(value));
}

std::string quote_list(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += quote_text(items[i]);
  }
  out += "]";
  return out;
}

std::string describe_value(const Value& value) {
  if (const std::string* text = std::get_if<std::string>(&value)) return quote_text(*text);
  return display_value(value);
}

}  // namespace cli
