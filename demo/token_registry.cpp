/*
 * Issues and checks the tokens of the token service, kept in a map in memory together with their
 * user, their kind and their expiry. issue_access and issue_refresh both go through issue, and
 * access_user and refresh_user both go through user_of, which refuses a token of the wrong kind.
 */
#include "demo/token_registry.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace vellox::demo {

// Each byte gives two digits, high half first, so a byte 0x3a becomes "3a". A failed random source
// throws rather than returning a weak text.
std::string random_hex(std::size_t bytes) {
  std::vector<unsigned char> data(bytes);
  if (RAND_bytes(data.data(), static_cast<int>(data.size())) != 1) {
    throw std::runtime_error("the random source failed");
  }
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : data) {
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
  }
  return out;
}

IssuedToken TokenRegistry::issue(const std::string& user, bool refresh, std::time_t now) {
  IssuedToken issued;
  // 24 random bytes give 48 hex digits after the four-character prefix, and the prefix marks the
  // token's kind.
  issued.token = (refresh ? "vxr_" : "vxa_") + random_hex(24);
  // For example, an access token issued at 1000 expires at 4600.
  issued.expires_at = now + (refresh ? REFRESH_LIFETIME_SECONDS : ACCESS_LIFETIME_SECONDS);
  tokens_[issued.token] = Entry{user, refresh, issued.expires_at};
  return issued;
}

IssuedToken TokenRegistry::issue_access(const std::string& user, std::time_t now) { return issue(user, false, now); }

IssuedToken TokenRegistry::issue_refresh(const std::string& user, std::time_t now) { return issue(user, true, now); }

std::optional<std::string> TokenRegistry::user_of(const std::string& token, bool refresh, std::time_t now) const {
  const auto found = tokens_.find(token);
  // Expiry is exclusive: with expires_at 4600, a check at now 4600 is already refused. A refresh
  // token offered as an access token is refused too.
  if (found == tokens_.end() || found->second.refresh != refresh || now >= found->second.expires_at) {
    return std::nullopt;
  }
  return found->second.user;
}

std::optional<std::string> TokenRegistry::access_user(const std::string& token, std::time_t now) const {
  return user_of(token, false, now);
}

std::optional<std::string> TokenRegistry::refresh_user(const std::string& token, std::time_t now) const {
  return user_of(token, true, now);
}

}  // namespace vellox::demo
