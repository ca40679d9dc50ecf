#include "cli/unicode_text.h"

#include "common/utf8_append.h"

#include <clocale>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace cli::text {

namespace {

constexpr char32_t kEscapedByteBase = 0xDC00;

// Length of the valid UTF-8 sequence at `pos`, or 0 when the bytes there are not one.
std::size_t valid_sequence(std::string_view s, std::size_t pos, char32_t& out) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char b0 = byte(pos);
  if (b0 < 0x80) {
    out = b0;
    return 1;
  }
  std::size_t need = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    value = b0 & 0x1F;
    minimum = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    value = b0 & 0x0F;
    minimum = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    value = b0 & 0x07;
    minimum = 0x10000;
  } else {
    return 0;
  }
  if (pos + need >= s.size()) return 0;
  for (std::size_t i = 1; i <= need; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return 0;
    value = (value << 6) | (b & 0x3F);
  }
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  out = value;
  return need + 1;
}

locale_t utf8_locale() {
  static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

std::u32string decode(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = 0;
    const std::size_t n = valid_sequence(utf8, pos, c);
    if (n == 0) {
      out.push_back(kEscapedByteBase + static_cast<unsigned char>(utf8[pos]));
      ++pos;
    } else {
      out.push_back(c);
      pos += n;
    }
  }
  return out;
}

std::string encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c >= kEscapedByteBase + 0x80 && c <= kEscapedByteBase + 0xFF) {
      out.push_back(static_cast<char>(c - kEscapedByteBase));
    } else {
      vellox::append_utf8(out, c);
    }
  }
  return out;
}

std::size_t length(std::string_view utf8) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
      ++pos;
    } else {
      char32_t c = 0;
      const std::size_t n = valid_sequence(utf8, pos, c);
      pos += n == 0 ? 1 : n;
    }
    ++count;
  }
  return count;
}

bool is_space(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F);
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool is_word(char32_t c) {
  if (c < 0x80) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  }
  if (c >= kEscapedByteBase && c <= 0xDFFF) return false;
  const locale_t locale = utf8_locale();
  if (locale == static_cast<locale_t>(0)) return !is_space(c);
  return iswalnum_l(static_cast<wint_t>(c), locale) != 0;
}

bool is_letter(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
  if (c >= kEscapedByteBase && c <= 0xDFFF) return false;
  const locale_t locale = utf8_locale();
  if (locale == static_cast<locale_t>(0)) return !is_space(c);
  return iswalpha_l(static_cast<wint_t>(c), locale) != 0;
}

bool is_printable(char32_t c) {
  if (c < 0x80) return c >= 0x20 && c < 0x7F;
  if (c <= 0xA0 || c == 0xAD) return false;
  if (c == 0x1680 || (c >= 0x2000 && c <= 0x200F) || (c >= 0x2028 && c <= 0x202F) ||
      (c >= 0x205F && c <= 0x206F) || c == 0x3000 || (c >= 0xD800 && c <= 0xF8FF) || c == 0xFEFF ||
      (c >= 0xFFF9 && c <= 0xFFFB) || c >= 0xF0000) {
    return false;
  }
  const locale_t locale = utf8_locale();
  if (locale == static_cast<locale_t>(0)) return true;
  return iswprint_l(static_cast<wint_t>(c), locale) != 0;
}

std::u32string_view strip(std::u32string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && is_space(text[begin])) ++begin;
  while (end > begin && is_space(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string strip(std::string_view utf8) {
  // Fast path for the usual ASCII-only ends.
  const auto ascii_edge = [](unsigned char b) { return b < 0x80 && is_space(b); };
  const auto non_ascii_edge = [](unsigned char b) { return b >= 0x80; };
  if (utf8.empty() || (!ascii_edge(utf8.front()) && !non_ascii_edge(utf8.front()) &&
                       !ascii_edge(utf8.back()) && !non_ascii_edge(utf8.back()))) {
    return std::string(utf8);
  }
  return encode(strip(decode(utf8)));
}

std::vector<std::string> split_lines(std::string_view utf8, bool keep_ends) {
  std::vector<std::string> lines;
  const std::u32string text = decode(utf8);
  std::size_t start = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t c = text[pos];
    std::size_t break_length = 0;
    if (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') {
      break_length = 2;
    } else if (c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || (c >= 0x1C && c <= 0x1E) || c == 0x85 ||
               c == 0x2028 || c == 0x2029) {
      break_length = 1;
    }
    if (break_length == 0) {
      ++pos;
      continue;
    }
    const std::size_t end = keep_ends ? pos + break_length : pos;
    lines.push_back(encode(std::u32string_view(text).substr(start, end - start)));
    pos += break_length;
    start = pos;
  }
  if (start < text.size()) lines.push_back(encode(std::u32string_view(text).substr(start)));
  return lines;
}

std::string normalize_space(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  bool in_space = false;
  for (const char c : utf8) {
    const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    if (space) {
      if (!in_space) out.push_back(' ');
      in_space = true;
    } else {
      out.push_back(c);
      in_space = false;
    }
  }
  return strip(out);
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

}  // namespace cli::text
