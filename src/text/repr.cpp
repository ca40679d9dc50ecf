#include "src/text/repr.h"

#include "src/text/code_point_class.h"

namespace vellox::text {

namespace {

constexpr char kHex[] = "0123456789abcdef";

template <typename Text>
char quote_for(const Text& text) {
  bool has_single = false;
  bool has_double = false;
  for (const auto c : text) {
    has_single = has_single || c == '\'';
    has_double = has_double || c == '"';
  }
  return has_single && !has_double ? '"' : '\'';
}

void append_hex(std::string& out, char prefix, char32_t c, int digits) {
  out.push_back('\\');
  out.push_back(prefix);
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out.push_back(kHex[(c >> shift) & 0xF]);
}

void append_escaped(std::string& out, char32_t c) {
  if (c <= 0xFF) {
    append_hex(out, 'x', c, 2);
  } else if (c <= 0xFFFF) {
    append_hex(out, 'u', c, 4);
  } else {
    append_hex(out, 'U', c, 8);
  }
}

void append_quoted_code_point(std::string& out, char32_t c, char quote) {
  if (c == static_cast<char32_t>(quote) || c == '\\') {
    out.push_back('\\');
    out.push_back(static_cast<char>(c));
  } else if (c == '\t') {
    out += "\\t";
  } else if (c == '\n') {
    out += "\\n";
  } else if (c == '\r') {
    out += "\\r";
  } else if (is_printable(c)) {
    append_utf8(out, c);
  } else {
    append_escaped(out, c);
  }
}

}  // namespace

void append_repr(std::string& out, std::u32string_view text) {
  const char quote = quote_for(text);
  out.push_back(quote);
  for (const char32_t c : text) append_quoted_code_point(out, c, quote);
  out.push_back(quote);
}

std::string repr(std::u32string_view text) {
  std::string out;
  append_repr(out, text);
  return out;
}

void append_repr(std::string& out, std::string_view text, Form form, BadByte bad) {
  const char quote = quote_for(text);
  out.push_back(quote);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
      append_quoted_code_point(out, lead, quote);
      ++pos;
      continue;
    }
    const CodePoint found = decode_at(text, pos, form);
    if (found.size == 0) {
      if (bad == BadByte::hex_escape) {
        append_hex(out, 'x', lead, 2);
      } else {
        append_escaped(out, kEscapedByteBase + lead);
      }
      ++pos;
    } else if (is_printable(found.value)) {
      out.append(text, pos, found.size);
      pos += found.size;
    } else {
      append_escaped(out, found.value);
      pos += found.size;
    }
  }
  out.push_back(quote);
}

std::string repr(std::string_view text, Form form, BadByte bad) {
  std::string out;
  out.reserve(text.size() + 2);
  append_repr(out, text, form, bad);
  return out;
}

void append_repr_bytes(std::string& out, std::string_view bytes) {
  const char quote = quote_for(bytes);
  out.push_back('b');
  out.push_back(quote);
  for (const char byte : bytes) {
    const unsigned char c = static_cast<unsigned char>(byte);
    if (c < 0x80 && (is_printable(c) || c == '\t' || c == '\n' || c == '\r')) {
      append_quoted_code_point(out, c, quote);
    } else {
      append_hex(out, 'x', c, 2);
    }
  }
  out.push_back(quote);
}

std::string repr_bytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 3);
  append_repr_bytes(out, bytes);
  return out;
}

}  // namespace vellox::text
