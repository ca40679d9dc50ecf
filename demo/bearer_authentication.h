#pragma once
// The Authorization header of a request: "Bearer <access token>" with a token that the
// token service issued and that has not expired.
#include <ctime>
#include <optional>
#include <string>

#include "demo/demo_exchange.h"
#include "demo/token_registry.h"

namespace vellox::demo {

struct Authentication {
  std::string user;                  // the token's user; empty when refused
  std::optional<DemoReply> refusal;  // the 401 answer, with its WWW-Authenticate header
};

Authentication authenticate(const DemoRequest& request, const TokenRegistry& tokens, std::time_t now);

}  // namespace vellox::demo
