#pragma once
// One HTTPS exchange through libcurl: no retries, no redirects followed.
#include <string>
#include <utility>
#include <vector>

#include "generated/hand_written_runtime/response_headers.h"

namespace vellox::api::http {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // sent as given
  bool has_body = false;
  std::string body;
  bool verify_tls = true;         // verify against the bundled CA certificates
  double timeout_seconds = 60.0;  // bounds the connection and every wait for data
};

struct HttpResponse {
  int status = 0;
  std::string reason;
  ResponseHeaders headers;
  std::string body;
};

// Sends the request and waits for the whole answer, whatever its status. A connection
// failure, a time-out or a TLS failure raises std::runtime_error with libcurl's message.
HttpResponse perform(const HttpRequest& request);

}  // namespace vellox::api::http
