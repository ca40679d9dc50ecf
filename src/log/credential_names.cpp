#include "log/credential_names.h"

#include <array>

namespace masking {
namespace {

bool contains_folded(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return false;
  for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
    bool same = true;
    for (std::size_t i = 0; i < word.size() && same; ++i) {
      char c = text[at + i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = c == word[i];
    }
    if (same) return true;
  }
  return false;
}

// Words that make any name that holds them a credential name.
constexpr std::array<std::string_view, 4> CREDENTIAL_WORDS = {"password", "secret", "token", "key"};

// Names that carry credentials without one of those words. Matched as parts of a name, so
// that `set-cookie`, `slack__webhook_url` and `webhook__url` are covered too.
constexpr std::array<std::string_view, 3> CREDENTIAL_NAME_PARTS = {"authorization", "cookie", "webhook"};

}  // namespace

bool is_credential_name(std::string_view name) {
  for (std::string_view word : CREDENTIAL_WORDS) {
    if (contains_folded(name, word)) return true;
  }
  for (std::string_view part : CREDENTIAL_NAME_PARTS) {
    if (contains_folded(name, part)) return true;
  }
  return false;
}

}  // namespace masking
