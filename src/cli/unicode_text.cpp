/*
 * Implements the text helpers, decoding UTF-8 to code points where Unicode rules are needed and
 * encoding back afterwards, so invalid bytes come out as they went in. strip and split_lines work
 * on code points; normalize_space and upper work byte by byte on ASCII, and normalize_space reuses
 * strip for the ends.
 */
#include "src/cli/unicode_text.h"

namespace cli::text {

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
  // If neither end byte is ASCII white space or a non-ASCII byte, no space can stand at either
  // end, so the text is returned without decoding; a non-ASCII end byte may belong to a multi-byte
  // space such as no-break space, so it takes the slow path.
  if (utf8.empty() || (!ascii_edge(utf8.front()) && !non_ascii_edge(utf8.front()) && !ascii_edge(utf8.back()) &&
                       !non_ascii_edge(utf8.back()))) {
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
    // CR LF counts as one break of length 2, giving one line rather than an empty one between the
    // two characters.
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
    // With keep_ends the break characters stay at the end of their line.
    const std::size_t end = keep_ends ? pos + break_length : pos;
    lines.push_back(encode(std::u32string_view(text).substr(start, end - start)));
    pos += break_length;
    start = pos;
  }
  // A break at the very end adds no empty last line, and empty text gives no lines at all.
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
  // Each run has already become one space, so stripping removes at most one space at each end: "
  // a\tb " becomes " a b " and then "a b".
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
