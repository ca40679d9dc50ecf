#include "ini/unicode_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/utf8_append.h"
#include "ini/errors.h"

namespace ini::text {
namespace {

struct LowerRun {
  std::uint32_t first;
  std::uint32_t last;
  std::uint32_t stride;
  std::int32_t delta;
};

struct CodeRange {
  std::uint32_t first;
  std::uint32_t last;
};

#include "ini/unicode_tables.inc"

constexpr char32_t kCapitalIWithDot = 0x130;
constexpr char32_t kCombiningDotAbove = 0x307;
constexpr char32_t kCapitalSigma = 0x3A3;
constexpr char32_t kSmallSigma = 0x3C3;
constexpr char32_t kFinalSigma = 0x3C2;

template <std::size_t N>
bool in_ranges(const CodeRange (&ranges)[N], char32_t code) {
  const auto* it = std::upper_bound(std::begin(ranges), std::end(ranges),
                                    static_cast<std::uint32_t>(code),
                                    [](std::uint32_t value, const CodeRange& range) {
                                      return value < range.first;
                                    });
  if (it == std::begin(ranges)) return false;
  --it;
  return code <= it->last;
}

char32_t lower_code_point(char32_t code) {
  const auto* it = std::upper_bound(std::begin(kLowerRuns), std::end(kLowerRuns),
                                    static_cast<std::uint32_t>(code),
                                    [](std::uint32_t value, const LowerRun& run) {
                                      return value < run.first;
                                    });
  if (it == std::begin(kLowerRuns)) return code;
  --it;
  if (code > it->last || (code - it->first) % it->stride != 0) return code;
  return static_cast<char32_t>(static_cast<std::int64_t>(code) + it->delta);
}

// A capital sigma ends a word when a cased letter stands before it and none after it,
// case-ignorable characters (apostrophes, combining marks and the like) skipped.
bool is_final_sigma(const std::vector<char32_t>& codes, std::size_t at) {
  std::size_t before = at;
  while (before > 0 && in_ranges(kCaseIgnorable, codes[before - 1])) --before;
  if (before == 0 || !in_ranges(kCasedNotIgnorable, codes[before - 1])) return false;
  std::size_t after = at + 1;
  while (after < codes.size() && in_ranges(kCaseIgnorable, codes[after])) ++after;
  return after == codes.size() || !in_ranges(kCasedNotIgnorable, codes[after]);
}

std::string hex_byte(unsigned char byte) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02x", byte);
  return buffer;
}

// Message of a refused byte sequence in the words of the decoder that reads the file.
[[noreturn]] void refuse_bytes(std::string_view bytes, std::size_t first, std::size_t last,
                               const char* reason) {
  std::string message = "'utf-8' codec can't decode ";
  if (first == last) {
    message += "byte " + hex_byte(static_cast<unsigned char>(bytes[first])) + " in position " +
               std::to_string(first);
  } else {
    message += "bytes in position " + std::to_string(first) + "-" + std::to_string(last);
  }
  message += ": ";
  message += reason;
  throw Error(message);
}

// Length of the sequence that `lead` opens, and the range its second byte must lie in.
bool sequence_shape(unsigned char lead, int& length, unsigned char& low, unsigned char& high) {
  low = 0x80;
  high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return false;
  }
  return true;
}

}  // namespace

void check_utf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (lead < 0x80) {
      ++pos;
      continue;
    }
    int length = 0;
    unsigned char low = 0;
    unsigned char high = 0;
    if (!sequence_shape(lead, length, low, high)) refuse_bytes(bytes, pos, pos, "invalid start byte");
    for (int i = 1; i < length; ++i) {
      if (pos + i >= bytes.size()) {
        // The file reader holds back an unfinished sequence and reports it on its own.
        refuse_bytes(bytes.substr(pos), 0, bytes.size() - pos - 1, "unexpected end of data");
      }
      const auto byte = static_cast<unsigned char>(bytes[pos + i]);
      const bool fits = i == 1 ? (byte >= low && byte <= high) : (byte >= 0x80 && byte <= 0xBF);
      if (!fits) refuse_bytes(bytes, pos, pos + i - 1, "invalid continuation byte");
    }
    pos += static_cast<std::size_t>(length);
  }
}

char32_t next_code_point(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length = 1;
  char32_t code = lead;
  if (lead >= 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else if (lead >= 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xC0) {
    length = 2;
    code = lead & 0x1F;
  }
  for (int i = 1; i < length && pos + i < text.size(); ++i) {
    code = (code << 6) | (static_cast<unsigned char>(text[pos + i]) & 0x3F);
  }
  pos += static_cast<std::size_t>(length);
  return code;
}

void append_code_point(std::string& out, char32_t code) { vellox::append_utf8(out, code); }

bool is_space(char32_t code) {
  if (code == ' ' || (code >= 0x09 && code <= 0x0D) || (code >= 0x1C && code <= 0x1F)) return true;
  if (code < 0x85) return false;
  switch (code) {
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return code >= 0x2000 && code <= 0x200A;
  }
}

bool is_printable(char32_t code) { return !in_ranges(kNonPrintable, code); }

std::string_view strip(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = begin;
    if (!is_space(next_code_point(text, next))) break;
    begin = next;
  }
  return rstrip(text.substr(begin));
}

std::string_view rstrip(std::string_view text) {
  // Walks forward, remembering where the last non-space code point ended.
  std::size_t end = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t code = next_code_point(text, pos);
    if (!is_space(code)) end = pos;
  }
  return text.substr(0, end);
}

std::size_t indent_width(std::string_view text) {
  std::size_t width = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (!is_space(next_code_point(text, pos))) return width;
    ++width;
  }
  return 0;
}

std::string to_lower(std::string_view text) {
  std::vector<char32_t> codes;
  std::size_t pos = 0;
  while (pos < text.size()) codes.push_back(next_code_point(text, pos));
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const char32_t code = codes[i];
    if (code == kCapitalIWithDot) {
      out += 'i';
      append_code_point(out, kCombiningDotAbove);
    } else if (code == kCapitalSigma) {
      append_code_point(out, is_final_sigma(codes, i) ? kFinalSigma : kSmallSigma);
    } else {
      append_code_point(out, lower_code_point(code));
    }
  }
  return out;
}

std::string quoted(std::string_view text) {
  const bool has_single = text.find('\'') != std::string_view::npos;
  const bool has_double = text.find('"') != std::string_view::npos;
  const char quote = has_single && !has_double ? '"' : '\'';
  std::string out(1, quote);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t code = next_code_point(text, pos);
    char buffer[16];
    if (code == static_cast<char32_t>(quote) || code == '\\') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (code == '\t') {
      out += "\\t";
    } else if (code == '\n') {
      out += "\\n";
    } else if (code == '\r') {
      out += "\\r";
    } else if (is_printable(code)) {
      append_code_point(out, code);
    } else {
      const char* format = code < 0x100 ? "\\x%02x" : code < 0x10000 ? "\\u%04x" : "\\U%08x";
      std::snprintf(buffer, sizeof buffer, format, static_cast<unsigned>(code));
      out += buffer;
    }
  }
  out += quote;
  return out;
}

}  // namespace ini::text
