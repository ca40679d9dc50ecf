/*
 * Decides whether a file answer may be saved under a name. attachment_name_refusal checks the
 * empty name, a leading dot, a NUL byte and the program's own files in that order, and returns the
 * first reason that applies. The own-file test compares with ASCII-only case folding.
 */
#include "src/request/attachment_name.h"

#include <array>

#include "src/common/program_files.h"

namespace request {

namespace {

// Only A to Z are folded, so non-ASCII bytes must match exactly.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (ascii_lower(text[i]) != ascii_lower(prefix[i])) return false;
  }
  return true;
}

bool equals_ignoring_case(std::string_view text, std::string_view other) {
  return text.size() == other.size() && starts_with_ignoring_case(text, other);
}

bool is_decimal_number(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

// Take the log file name as L. "L.12" is refused, but "L." and "L.1a" are not, because the suffix
// after the dot must be a non-empty run of decimal digits.
bool is_program_file_name(std::string_view name) {
  using vellox::DEFAULT_NAME_LOG_FILE;
  const std::array<std::string_view, 3> own = {vellox::DEFAULT_NAME_APP, vellox::DEFAULT_NAME_CONFIGURATION_FILE,
                                               DEFAULT_NAME_LOG_FILE};
  for (const std::string_view file : own) {
    if (equals_ignoring_case(name, file)) return true;
  }
  // Every numbered copy, not only those the rotation keeps today: none of them is a name
  // a server has any business using.
  return starts_with_ignoring_case(name, DEFAULT_NAME_LOG_FILE) && name.size() > DEFAULT_NAME_LOG_FILE.size() &&
         name[DEFAULT_NAME_LOG_FILE.size()] == '.' && is_decimal_number(name.substr(DEFAULT_NAME_LOG_FILE.size() + 1));
}

std::optional<std::string_view> attachment_name_refusal(std::string_view name) {
  if (name.empty()) return "the name is empty";
  if (name.front() == '.') return "names that begin with a dot are not saved";
  // The check searches the whole view, so a NUL inside the name is found even though the name is
  // not terminated there.
  if (name.find('\0') != std::string_view::npos) return "the name holds a NUL byte";
  if (is_program_file_name(name)) return "the name is one of the program's own files";
  return std::nullopt;
}

}  // namespace request
