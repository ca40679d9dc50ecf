#include "src/ini/secret_text.h"

#include "src/ini/unicode_text.h"

namespace ini {
namespace {

// Where `part` (a view into `whole`) begins and ends inside `whole`.
std::size_t offset_in(std::string_view whole, std::string_view part) {
  return static_cast<std::size_t>(part.data() - whole.data());
}

// `text` with its inner part (white space around it excluded) replaced by `mask`.
std::string masked_inside(std::string_view text, std::string_view mask) {
  const std::string_view inner = text::strip(text);
  if (inner.empty()) return std::string(text);
  const std::size_t begin = offset_in(text, inner);
  std::string shown(text.substr(0, begin));
  shown += mask;
  shown += text.substr(begin + inner.size());
  return shown;
}

// The end of the key's shortest beginning that ends where a run of white space begins and
// is a secret key by itself, or npos.
std::size_t secret_beginning_end(std::string_view key, const SecretKeys& secrets) {
  std::size_t pos = 0;
  while (pos < key.size()) {
    const std::size_t word_end = pos;
    if (!text::is_space(text::next_code_point(key, pos))) continue;
    if (word_end != 0 && secrets.is_secret(key.substr(0, word_end))) return word_end;
  }
  return std::string_view::npos;
}

}  // namespace

bool SecretKeys::holds(std::string_view key) const {
  return is_secret && (is_secret(key) || secret_beginning_end(key, *this) != std::string_view::npos);
}

std::string shown_key(std::string_view key, const SecretKeys& secrets) {
  if (!secrets.holds(key)) return std::string(key);
  // The key's shortest beginning that is a secret key and ends where white space begins
  // stays readable; the mask stands for the rest.
  const std::size_t word_end = secret_beginning_end(key, secrets);
  if (word_end != std::string_view::npos) {
    std::size_t pos = word_end;
    text::next_code_point(key, pos);  // the white space that ends the beginning
    std::size_t rest = pos;
    while (rest < key.size()) {
      std::size_t next = rest;
      if (!text::is_space(text::next_code_point(key, next))) break;
      rest = next;
    }
    std::string shown(key.substr(0, rest));
    if (rest < key.size()) shown += secrets.mask;
    return shown;
  }
  return std::string(key);
}

std::string_view would_be_key(std::string_view line) {
  const std::string_view stripped = text::strip(line);
  return text::rstrip(stripped.substr(0, stripped.find_first_of("=:")));
}

std::string shown_line(std::string_view line, const SecretKeys& secrets, bool secret_context) {
  if (secret_context && secrets.is_secret) return masked_inside(line, secrets.mask);
  const std::string_view key = would_be_key(line);
  if (key.empty() || !secrets.holds(key)) return std::string(line);
  const std::size_t key_begin = offset_in(line, key);
  const std::size_t key_end = key_begin + key.size();
  std::string shown(line.substr(0, key_begin));
  shown += shown_key(key, secrets);
  std::string_view rest = line.substr(key_end);
  const std::size_t delimiter = rest.find_first_of("=:");
  if (delimiter == std::string_view::npos) {
    shown += rest;  // white space only: the whole text was the key
    return shown;
  }
  shown += rest.substr(0, delimiter + 1);
  shown += masked_inside(rest.substr(delimiter + 1), secrets.mask);
  return shown;
}

}  // namespace ini
