/*
 * Gives the INI reader its UTF-8 check and its Unicode text helpers, most of them forwarding to
 * the vellox::text library. strip, rstrip and indent_width walk the text one code point at a time
 * with next_code_point and test each one with is_space.
 */
#include "src/ini/unicode_text.h"

#include "src/ini/errors.h"
#include "src/text/code_point_class.h"
#include "src/text/repr.h"
#include "src/text/utf8.h"

namespace ini::text {

void check_utf8(std::string_view bytes) {
  const auto fault = vellox::text::find_fault(bytes);
  if (!fault) return;
  // An unfinished sequence at the very end is described on its own, so positions count from the
  // start of that tail: an unfinished three-byte tail after "abc" reports position 0-2, not 3-5,
  // as the test expects.
  if (fault->end == bytes.size() && std::string_view(fault->reason) == "unexpected end of data") {
    // The file reader holds back an unfinished sequence and reports it on its own.
    const std::string_view tail = bytes.substr(fault->start);
    throw Error(vellox::text::describe_fault(tail, {0, tail.size(), fault->reason}));
  }
  throw Error(vellox::text::describe_fault(bytes, *fault));
}

char32_t next_code_point(std::string_view text, std::size_t& pos) { return vellox::text::next_lossless(text, pos); }

void append_code_point(std::string& out, char32_t code) { vellox::text::append_utf8(out, code); }

bool is_space(char32_t code) { return vellox::text::is_space(code); }

bool is_printable(char32_t code) { return vellox::text::is_printable(code); }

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
    // end only moves past non-space code points, so trailing white space is dropped and an
    // all-space text gives the empty view.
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
  // A text of only white space counts as blank and gives 0, not its length.
  return 0;
}

std::string to_lower(std::string_view text) { return vellox::text::lower(text); }

std::string quoted(std::string_view text) { return vellox::text::repr(text); }

}  // namespace ini::text
