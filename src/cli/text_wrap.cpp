#include "src/cli/text_wrap.h"

#include <algorithm>

#include "src/cli/unicode_text.h"

namespace cli::text {

namespace {

// Only these count as white space between chunks; other spaces belong to words.
bool is_wrap_space(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == 0x0B || c == 0x0C || c == '\r'; }

// Characters after which a double hyphen is read as a dash between words.
bool is_word_punct(char32_t c) {
  return is_word(c) || c == '!' || c == '"' || c == '\'' || c == '&' || c == '.' || c == ',' || c == '?';
}

bool all_space(std::u32string_view chunk) {
  return std::all_of(chunk.begin(), chunk.end(), [](char32_t c) { return is_space(c); });
}

class ChunkSplitter {
 public:
  explicit ChunkSplitter(std::u32string_view text) : s_(text) {}

  std::vector<std::u32string> split() {
    std::vector<std::u32string> chunks;
    std::size_t p = 0;
    while (p < s_.size()) {
      const std::size_t end = chunk_end(p);
      chunks.emplace_back(s_.substr(p, end - p));
      p = end;
    }
    return chunks;
  }

 private:
  char32_t at(std::size_t i) const { return i < s_.size() ? s_[i] : U'\0'; }
  bool letter_at(std::size_t i) const { return i < s_.size() && is_letter(s_[i]); }

  // Two or more hyphens starting at `i` that are followed by a word character.
  bool dash_run_before_word(std::size_t i, std::size_t& run_end) const {
    std::size_t q = i;
    while (q < s_.size() && s_[q] == '-') ++q;
    run_end = q;
    return q - i >= 2 && q < s_.size() && is_word(s_[q]);
  }

  // The hyphen at `e` ends a chunk when letters stand around it: two letters (or a
  // letter, a hyphen and a letter) before it, and a letter, maybe a hyphen, and a letter after.
  bool breakable_hyphen(std::size_t e) const {
    const bool before = (e >= 2 && letter_at(e - 2) && letter_at(e - 1)) ||
                        (e >= 3 && letter_at(e - 3) && at(e - 2) == '-' && letter_at(e - 1));
    if (!before || !letter_at(e + 1)) return false;
    return letter_at(e + 2) || (at(e + 2) == '-' && letter_at(e + 3));
  }

  std::size_t chunk_end(std::size_t p) const {
    if (is_wrap_space(s_[p])) {
      std::size_t q = p;
      while (q < s_.size() && is_wrap_space(s_[q])) ++q;
      return q;
    }
    std::size_t run_end = 0;
    if (s_[p] == '-' && p > 0 && is_word_punct(s_[p - 1]) && dash_run_before_word(p, run_end)) return run_end;
    for (std::size_t e = p + 1;; ++e) {
      if (e < s_.size() && s_[e] == '-' && breakable_hyphen(e)) return e + 1;
      if (e >= s_.size() || is_wrap_space(s_[e])) return e;
      if (is_word_punct(s_[e - 1]) && dash_run_before_word(e, run_end)) return e;
    }
  }

  std::u32string_view s_;
};

std::size_t total_length(const std::vector<std::u32string>& line) {
  std::size_t total = 0;
  for (const auto& chunk : line) total += chunk.size();
  return total;
}

// Puts as much of the too-long chunk on top of `reversed` onto the line as fits.
void split_long_chunk(std::vector<std::u32string>& reversed, std::vector<std::u32string>& line, long line_length,
                      long width) {
  const std::size_t space_left = width < 1 ? 1 : static_cast<std::size_t>(width - line_length);
  std::u32string& chunk = reversed.back();
  std::size_t end = space_left;
  if (chunk.size() > space_left) {
    const std::size_t search_end = std::min(space_left, chunk.size());
    std::size_t hyphen = std::u32string::npos;
    if (search_end > 0) hyphen = chunk.rfind(U'-', search_end - 1);
    if (hyphen != std::u32string::npos && hyphen > 0 &&
        std::any_of(chunk.begin(), chunk.begin() + static_cast<long>(hyphen), [](char32_t c) { return c != '-'; })) {
      end = hyphen + 1;
    }
  }
  end = std::min(end, chunk.size());
  line.push_back(chunk.substr(0, end));
  chunk.erase(0, end);
}

}  // namespace

std::vector<std::u32string> wrap_chunks(std::u32string_view text) { return ChunkSplitter(text).split(); }

namespace {

// Whether the text is one line as it stands: ASCII without white space other than the
// spaces between words (which a line keeps), not ending in white space (which it would drop),
// and short enough to fit after the first indent.
bool fits_one_line(std::string_view utf8, long width, std::string_view first_indent) {
  if (utf8.empty() || utf8.back() == ' ') return false;
  for (const char c : utf8) {
    if (static_cast<unsigned char>(c) >= 0x80 || (c != ' ' && is_wrap_space(static_cast<char32_t>(c)))) return false;
  }
  return static_cast<long>(utf8.size() + length(first_indent)) <= width;
}

}  // namespace

std::vector<std::string> wrap(std::string_view utf8, long width, std::string_view first_indent,
                              std::string_view indent) {
  if (fits_one_line(utf8, width, first_indent)) {
    std::string line;
    line.reserve(first_indent.size() + utf8.size());
    line.append(first_indent).append(utf8);
    return {std::move(line)};
  }
  std::u32string text = decode(utf8);
  for (char32_t& c : text) {
    if (is_wrap_space(c)) c = ' ';
  }
  std::vector<std::u32string> reversed = wrap_chunks(text);
  std::reverse(reversed.begin(), reversed.end());
  const long first_indent_length = static_cast<long>(length(first_indent));
  const long indent_length = static_cast<long>(length(indent));

  std::vector<std::string> lines;
  while (!reversed.empty()) {
    const bool first = lines.empty();
    const long line_width = width - (first ? first_indent_length : indent_length);
    if (!first && all_space(reversed.back())) reversed.pop_back();

    std::vector<std::u32string> line;
    long line_length = 0;
    while (!reversed.empty()) {
      const long chunk_length = static_cast<long>(reversed.back().size());
      if (line_length + chunk_length > line_width) break;
      line.push_back(std::move(reversed.back()));
      reversed.pop_back();
      line_length += chunk_length;
    }
    if (!reversed.empty() && static_cast<long>(reversed.back().size()) > line_width) {
      split_long_chunk(reversed, line, line_length, line_width);
      line_length = static_cast<long>(total_length(line));
    }
    if (!line.empty() && all_space(line.back())) {
      line_length -= static_cast<long>(line.back().size());
      line.pop_back();
    }
    if (!line.empty()) {
      std::u32string joined;
      for (const auto& chunk : line) joined += chunk;
      lines.push_back(std::string(first ? first_indent : indent) + encode(joined));
    }
  }
  return lines;
}

std::string fill(std::string_view utf8, long width, std::string_view indent) {
  std::string out;
  const std::vector<std::string> lines = wrap(utf8, width, indent, indent);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out.push_back('\n');
    out += lines[i];
  }
  return out;
}

}  // namespace cli::text
