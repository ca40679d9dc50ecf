#pragma once
// The demo server's answer to one request, independent of the HTTP library: routing by
// the API schema, then the Accept header's API version, the bearer token and the schema
// checks of path, query and body, then the handler of the operation's kind. Thread-safe:
// one request is answered at a time.
#include <ctime>
#include <mutex>

#include "demo/api_routes.h"
#include "demo/demo_exchange.h"
#include "demo/handlers/server_state.h"
#include "src/json/value.h"

namespace vellox::demo {

class DemoApi {
 public:
  // `seed` is the seed document (collections, settings pages, audit trail).
  DemoApi(DemoSettings settings, const json::Value& seed, std::time_t start);

  DemoReply handle(const DemoRequest& request);

  const RouteTable& routes() const { return state_.routes; }

 private:
  ServerState state_;
  std::mutex mutex_;
};

}  // namespace vellox::demo
