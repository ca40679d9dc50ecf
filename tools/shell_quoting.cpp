/*
 * Turns arbitrary texts into pieces a shell script can hold: single-quoted words for POSIX shells
 * and for fish, a space-joined list of such words, a one-line form of help text, and a name made
 * only of identifier characters. Each function walks the input byte by byte and builds a new
 * string.
 */
#include "tools/shell_quoting.h"

namespace tools {

std::string posix_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'') {
      // Single quotes cannot hold a quote, so the word is closed, an escaped quote is added and
      // the word is reopened: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::string fish_quoted(std::string_view text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out + "'";
}

std::string quoted_words(const std::vector<std::string>& words, std::string (*quote)(std::string_view)) {
  std::string out;
  for (const std::string& word : words) {
    if (!out.empty()) out += ' ';
    out += quote(word);
  }
  return out;
}

std::string one_line(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // The cast keeps UTF-8 bytes of 0x80 and up, which are negative as signed char, out of the
    // control range.
    const bool blank = static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == ' ';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string identifier_of(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    // Each byte of a multi-byte character becomes its own "_".
    out += kept ? c : '_';
  }
  return out;
}

}  // namespace tools
