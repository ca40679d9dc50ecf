/*
 * Renders texts and bytes in Python's repr form into either a std::string or a ChunkedOutput,
 * using the same templated writers so both get the same bytes. A quote is chosen by scanning the
 * whole input first. Then runs of printable ASCII are copied in one piece, and every other
 * character goes through the escaping rules. UTF-8 text is decoded at each non-ASCII lead byte,
 * and bytes that do not decode are shown as the BadByte choice says.
 */
#include "src/text/repr.h"

#include "src/text/chunked_output.h"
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
  // Double quotes are used only when there is a single quote and no double quote. So it's gives
  // "it's", while a text holding both kinds stays in single quotes with its single quotes escaped.
  return has_single && !has_double ? '"' : '\'';
}

// The writers below serve both a whole string and a chunked output, with the same bytes.
template <typename Out>
void append_hex(Out& out, char prefix, char32_t c, int digits) {
  out.push_back('\\');
  out.push_back(prefix);
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out.push_back(kHex[(c >> shift) & 0xF]);
}

template <typename Out>
void append_escaped(Out& out, char32_t c) {
  if (c <= 0xFF) {
    append_hex(out, 'x', c, 2);
  } else if (c <= 0xFFFF) {
    append_hex(out, 'u', c, 4);
  } else {
    append_hex(out, 'U', c, 8);
  }
}

template <typename Out>
void append_code_point_utf8(Out& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
    return;
  }
  std::string encoded;
  append_utf8(encoded, c);
  out.append(std::string_view(encoded));
}

template <typename Out>
void append_quoted_code_point(Out& out, char32_t c, char quote) {
  if (c == static_cast<char32_t>(quote) || c == '\\') {
    out.push_back('\\');
    out.push_back(static_cast<char>(c));
  } else if (c == '\t') {
    out.append(std::string_view("\\t"));
  } else if (c == '\n') {
    out.append(std::string_view("\\n"));
  } else if (c == '\r') {
    out.append(std::string_view("\\r"));
  } else if (is_printable(c)) {
    append_code_point_utf8(out, c);
  } else {
    append_escaped(out, c);
  }
}

// The length of the run of printable ASCII at `pos` that is written as it stands.
std::size_t plain_run(std::string_view text, std::size_t pos, char quote) {
  std::size_t end = pos;
  while (end < text.size()) {
    const char c = text[end];
    // A control character, DEL, any non-ASCII byte, the quote or a backslash ends the run. A byte
    // at or above 0x80 fails one test or the other whether char is signed or not.
    if (c < 0x20 || c > 0x7E || c == quote || c == '\\') break;
    ++end;
  }
  return end - pos;
}

template <typename Out>
void append_text_repr(Out& out, std::string_view text, Form form, BadByte bad) {
  const char quote = quote_for(text);
  out.push_back(quote);
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (const std::size_t run = plain_run(text, pos, quote)) {
      out.append(text.substr(pos, run));
      pos += run;
      continue;
    }
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    // An ASCII byte that ends a run is a control character, DEL, the quote or a backslash, and
    // each one goes through the quoting rules.
    if (lead < 0x80) {
      append_quoted_code_point(out, lead, quote);
      ++pos;
      continue;
    }
    const CodePoint found = decode_at(text, pos, form);
    // A size of zero means the bytes at pos do not decode. Only the lead byte is consumed, so
    // decoding resumes at the next byte.
    if (found.size == 0) {
      if (bad == BadByte::hex_escape) {
        append_hex(out, 'x', lead, 2);
      } else {
        // The byte is shown as the code point kEscapedByteBase plus the byte, as a text decoded
        // with surrogate escapes would hold it.
        append_escaped(out, kEscapedByteBase + lead);
      }
      ++pos;
    } else if (is_printable(found.value)) {
      // A printable non-ASCII character is copied as its original UTF-8 bytes rather than
      // re-encoded.
      out.append(text.substr(pos, found.size));
      pos += found.size;
    } else {
      append_escaped(out, found.value);
      pos += found.size;
    }
  }
  out.push_back(quote);
}

template <typename Out>
void append_bytes_repr(Out& out, std::string_view bytes) {
  const char quote = quote_for(bytes);
  out.push_back('b');
  out.push_back(quote);
  for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
    if (const std::size_t run = plain_run(bytes, pos, quote)) {
      out.append(bytes.substr(pos, run));
      // The loop's own ++pos covers the last byte of the run, so pos lands just past it.
      pos += run - 1;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(bytes[pos]);
    // In bytes, only tab, newline and carriage return get letter escapes. Every other byte outside
    // printable ASCII, including all bytes from 0x80, becomes \xNN.
    if (c < 0x80 && (is_printable(c) || c == '\t' || c == '\n' || c == '\r')) {
      append_quoted_code_point(out, c, quote);
    } else {
      append_hex(out, 'x', c, 2);
    }
  }
  out.push_back(quote);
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
  append_text_repr(out, text, form, bad);
}

void append_repr(ChunkedOutput& out, std::string_view text, Form form, BadByte bad) {
  append_text_repr(out, text, form, bad);
}

std::string repr(std::string_view text, Form form, BadByte bad) {
  std::string out;
  out.reserve(text.size() + 2);
  append_repr(out, text, form, bad);
  return out;
}

void append_repr_bytes(std::string& out, std::string_view bytes) { append_bytes_repr(out, bytes); }

void append_repr_bytes(ChunkedOutput& out, std::string_view bytes) { append_bytes_repr(out, bytes); }

std::string repr_bytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + 3);
  append_repr_bytes(out, bytes);
  return out;
}

}  // namespace vellox::text
