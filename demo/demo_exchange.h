#pragma once
// One request to the demo server and its reply, independent of the HTTP library, and the
// common forms of a reply.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "demo/query_values.h"
#include "demo/schema_checks.h"
#include "src/json/value.h"

namespace vellox::demo {

struct DemoRequest {
  std::string method;                          // "GET"
  std::string path;                            // "/api/policies/3/", percent-decoded
  QueryValues query;                           // decoded query parameters
  std::map<std::string, std::string> headers;  // names in lower case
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

// A JSON answer with the API's content type.
DemoReply json_reply(int status, const json::Value& body);

// A refusal: {"detail": ..., "errors": [...]}.
DemoReply detail_reply(int status, const std::string& detail, const std::vector<FieldError>& errors = {});

// 204 without a body.
DemoReply no_content();

}  // namespace vellox::demo
