#include "src/log/url_masking.h"

#include "src/log/credential_names.h"

namespace masking {
namespace {

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_scheme_char(char c) { return is_letter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

bool ends_authority(char c) {
  return c == '/' || c == '?' || c == '#' || c == '\\' || c == ' ' || c == '\t' || c == '\n' || c == '\r' ||
         c == '\f' || c == '\v';
}

// True when a scheme ends right before `separator` (the position of "://").
bool scheme_before(std::string_view text, std::size_t separator) {
  std::size_t start = separator;
  while (start > 0 && is_scheme_char(text[start - 1])) --start;
  // The scheme's first character is a letter; skip leading characters that cannot start one.
  while (start < separator && !is_letter(text[start])) ++start;
  return start < separator;
}

}  // namespace

std::string masked_urls(std::string_view text) {
  constexpr std::string_view SEPARATOR = "://";
  std::string out;
  std::size_t copied = 0;
  std::size_t search = 0;
  while (true) {
    const std::size_t separator = text.find(SEPARATOR, search);
    if (separator == std::string_view::npos) break;
    const std::size_t authority = separator + SEPARATOR.size();
    std::size_t end = authority;
    while (end < text.size() && !ends_authority(text[end])) ++end;
    search = authority;
    if (!scheme_before(text, separator)) continue;
    const std::size_t at = text.substr(authority, end - authority).rfind('@');
    if (at == std::string_view::npos) continue;
    const std::size_t colon = text.substr(authority, at).find(':');
    if (colon == std::string_view::npos) continue;
    const std::size_t password = authority + colon + 1;
    out.append(text.substr(copied, password - copied));
    out.append(MASK);
    copied = authority + at;
    search = copied;
  }
  out.append(text.substr(copied));
  return out;
}

}  // namespace masking
