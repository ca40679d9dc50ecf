#pragma once
// What the operation handlers work on: the server's lasting state and the one request
// being answered.
#include <cstddef>
#include <ctime>
#include <map>
#include <string>

#include "demo/api_routes.h"
#include "demo/demo_exchange.h"
#include "demo/record_store.h"
#include "demo/token_registry.h"
#include "demo/value_generator.h"
#include "src/json/value.h"

namespace vellox::demo {

struct DemoSettings {
  std::string user;
  std::string password;
  std::size_t csv_report_bytes = 0;  // 0: reports hold only their own rows
};

// Lives as long as the server; not thread-safe (the caller answers one request at a time).
struct ServerState {
  // `seed` is the seed document (collections, settings pages, audit trail).
  ServerState(DemoSettings settings, const json::Value& seed, std::time_t start);
  ServerState(const ServerState&) = delete;
  ServerState& operator=(const ServerState&) = delete;

  DemoSettings settings;
  ValueGenerator generator;
  RouteTable routes;
  RecordStore store;  // refers to `routes` and `generator`
  TokenRegistry tokens;
  std::time_t start;
};

// One request that passed routing, the Accept header, authentication and the schema checks.
struct RequestContext {
  const DemoRequest& request;
  const Route& route;
  std::map<std::string, std::string> path_values;
  std::string media_type;  // the answer's media type chosen from the Accept header
  std::string user;        // the token's user; empty for the token service
  json::Value body;        // the parsed request body, or null
  std::time_t now;
};

}  // namespace vellox::demo
