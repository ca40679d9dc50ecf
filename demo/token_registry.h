#pragma once
// Access and refresh tokens issued by the token service, with their expiry. Tokens are
// random and opaque; only this process knows them. Not thread-safe.
#include <ctime>
#include <map>
#include <optional>
#include <string>

namespace vellox::demo {

struct IssuedToken {
  std::string token;
  std::time_t expires_at = 0;
};

class TokenRegistry {
 public:
  static constexpr long ACCESS_LIFETIME_SECONDS = 3600;
  static constexpr long REFRESH_LIFETIME_SECONDS = 86400;

  IssuedToken issue_access(const std::string& user, std::time_t now);
  IssuedToken issue_refresh(const std::string& user, std::time_t now);

  // The user of a token of that kind that has not expired; nothing otherwise.
  std::optional<std::string> access_user(const std::string& token, std::time_t now) const;
  std::optional<std::string> refresh_user(const std::string& token, std::time_t now) const;

 private:
  struct Entry {
    std::string user;
    bool refresh = false;
    std::time_t expires_at = 0;
  };
  IssuedToken issue(const std::string& user, bool refresh, std::time_t now);
  std::optional<std::string> user_of(const std::string& token, bool refresh, std::time_t now) const;

  std::map<std::string, Entry> tokens_;
};

// A random text of 2 * bytes hexadecimal digits from the system's secure random source.
std::string random_hex(std::size_t bytes);

}  // namespace vellox::demo
