/*
 * Reads the bearer token from the Authorization header and resolves it to a user through the token
 * registry at the given time; otherwise it builds a 401 refusal.
 */
#include "demo/bearer_authentication.h"

#include "demo/text_case.h"

namespace vellox::demo {

Authentication authenticate(const DemoRequest& request, const TokenRegistry& tokens, std::time_t now) {
  const auto authorization = request.headers.find("authorization");
  std::string token;
  // The scheme is compared without letter case over its first seven characters, "bearer " with one
  // space; any other scheme leaves the token empty and gets the credentials-missing answer.
  if (authorization != request.headers.end() && lower(authorization->second.substr(0, 7)) == "bearer ") {
    token = trim(authorization->second.substr(7));
  }
  Authentication result;
  DemoReply refused;
  if (token.empty()) {
    refused = detail_reply(401,
                           "Authentication credentials were not given: send \"Authorization: Bearer "
                           "<access token>\" with a token from token_create.");
  } else if (auto user = tokens.access_user(token, now)) {
    result.user = *user;
  } else {
    refused = detail_reply(401, "The access token is invalid or has expired.");
  }
  // An empty user marks a refusal, so either 401 answer carries the Bearer challenge header.
  if (result.user.empty()) {
    refused.headers.emplace_back("WWW-Authenticate", "Bearer realm=\"api\"");
    result.refusal = std::move(refused);
  }
  return result;
}

}  // namespace vellox::demo
