#include "tools/roff_text.h"

#include <cstdio>

#include "src/text/utf8.h"

namespace tools {

namespace {

std::string unicode_escape(char32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\[u%04X]", static_cast<unsigned>(value));
  return buffer;
}

}  // namespace

std::string roff_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x80) {
      const vellox::text::CodePoint decoded = vellox::text::decode_at(text, pos);
      if (decoded.size == 0) {
        out += unicode_escape(0xFFFD);
        ++pos;
      } else {
        out += unicode_escape(decoded.value);
        pos += decoded.size;
      }
      continue;
    }
    if (byte == '\\') {
      out += "\\e";
    } else if (byte == '-') {
      out += "\\-";
    } else if (byte < 0x20 || byte == 0x7f) {
      out += ' ';
    } else {
      out += static_cast<char>(byte);
    }
    ++pos;
  }
  return out;
}

std::string roff_line(std::string_view text) {
  std::string line = roff_escaped(text);
  if (!line.empty() && (line.front() == '.' || line.front() == '\'')) line.insert(0, "\\&");
  return line;
}

std::string roff_lines(std::string_view text) {
  std::string out;
  bool paragraph_open = false;
  bool blank_pending = false;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    const std::size_t first = line.find_first_not_of(" \t\r\f\v");
    line = first == std::string_view::npos ? std::string_view() : line.substr(first);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty()) {
      blank_pending = paragraph_open;
    } else {
      if (blank_pending) {
        out += ".PP\n";
      } else if (paragraph_open) {
        out += ".br\n";
      }
      out += roff_line(line) + "\n";
      paragraph_open = true;
      blank_pending = false;
    }
    start = end + 1;
  }
  return out;
}

}  // namespace tools
