#include "src/log/credential_names.h"

#include <array>
#include <utility>

namespace masking {
namespace {

char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_folded(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (folded(text[i]) != word[i]) return false;
  }
  return true;
}

bool contains_folded(std::string_view text, std::string_view word) {
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    if (folded(text[at]) == word.front() && same_folded(text.substr(at, word.size()), word)) return true;
  }
  return false;
}

// Words that make any name that holds them a credential name.
constexpr std::array<std::string_view, 4> CREDENTIAL_WORDS = {"password", "secret", "token", "key"};

// Whole names (any letter case) that carry credentials without one of those words: the
// request and answer headers that hold credentials, and the schema's fields whose value is
// a secret address (a Slack incoming webhook's address is all it takes to post there).
constexpr std::array<std::string_view, 5> CREDENTIAL_NAMES = {"authorization", "proxy-authorization", "cookie",
                                                              "set-cookie", "webhook_url"};

// Fields that are secrets only under one holder: the generic webhook channel's `url`.
constexpr std::array<std::pair<std::string_view, std::string_view>, 1> CREDENTIAL_FIELDS = {{{"webhook", "url"}}};

constexpr std::string_view NESTED_DELIMITER = "__";

bool is_plain_credential_name(std::string_view name) {
  for (std::string_view word : CREDENTIAL_WORDS) {
    if (contains_folded(name, word)) return true;
  }
  for (std::string_view whole : CREDENTIAL_NAMES) {
    if (same_folded(name, whole)) return true;
  }
  return false;
}

}  // namespace

bool is_credential_field(std::string_view holder, std::string_view key) {
  if (is_credential_name(key)) return true;
  for (const auto& [field_holder, field] : CREDENTIAL_FIELDS) {
    if (same_folded(holder, field_holder) && same_folded(key, field)) return true;
  }
  return false;
}

bool is_credential_name(std::string_view name) {
  if (is_plain_credential_name(name)) return true;
  // An option of a nested field: HOLDER "__" FIELD.
  const std::size_t split = name.rfind(NESTED_DELIMITER);
  if (split == std::string_view::npos || split == 0) return false;
  std::string_view holder = name.substr(0, split);
  if (const std::size_t before = holder.rfind(NESTED_DELIMITER); before != std::string_view::npos) {
    holder.remove_prefix(before + NESTED_DELIMITER.size());
  }
  const std::string_view field = name.substr(split + NESTED_DELIMITER.size());
  return is_credential_field(holder, field);
}

}  // namespace masking
