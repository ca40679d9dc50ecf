#pragma once
// The demo server's answer to one request, independent of the HTTP library: routing by
// the API schema, the Accept header's API version, bearer tokens, schema checks of query
// and body, and the store's objects. Thread-safe: one request is answered at a time.
#include <cstddef>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "api_routes.h"
#include "record_store.h"
#include "schema_checks.h"
#include "token_registry.h"
#include "value_generator.h"

namespace vellox::demo {

struct DemoRequest {
  std::string method;                         // "GET"
  std::string path;                           // "/api/policies/3/", percent-decoded
  QueryValues query;                          // decoded query parameters
  std::map<std::string, std::string> headers; // names in lower case
  std::string body;
};

struct DemoReply {
  int status = 200;
  std::string content_type;  // empty: no body
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // A large report: after `body`, the rows that `filler` gives (by number, from 0) follow
  // until the answer holds at least `minimum_size` bytes.
  std::function<std::string(std::size_t)> filler;
  std::size_t minimum_size = 0;
};

struct DemoSettings {
  std::string user;
  std::string password;
  std::size_t csv_report_bytes = 0;  // 0: reports hold only their own rows
};

class DemoApi {
 public:
  // `seed` is the seed document (collections, settings pages, audit trail).
  DemoApi(DemoSettings settings, const json::Value& seed, std::time_t start);

  DemoReply handle(const DemoRequest& request);

  const RouteTable& routes() const { return routes_; }

 private:
  struct Context;

  DemoReply dispatch(Context& context);
  DemoReply token(Context& context);
  DemoReply list(Context& context);
  DemoReply sub_list(Context& context);
  DemoReply create(Context& context);
  DemoReply item(Context& context);
  DemoReply item_action(Context& context, Collection& collection, json::Value& record);
  DemoReply remove(Context& context, Collection& collection, const std::string& key);
  DemoReply singleton_read(Context& context);
  DemoReply singleton_update(Context& context);
  DemoReply collection_action(Context& context);
  DemoReply report(Context& context);
  DemoReply support_archive(Context& context);

  DemoSettings settings_;
  ValueGenerator generator_;
  RouteTable routes_;
  RecordStore store_;
  TokenRegistry tokens_;
  std::time_t start_;
  std::mutex mutex_;
};

// A JSON answer with the API's content type.
DemoReply json_reply(int status, const json::Value& body);

}  // namespace vellox::demo
