#pragma once
// One HTTPS exchange over HTTP/1.1 through the TLS module: one connection, no retries, no
// redirects followed, an HTTP proxy from the environment when one is set there.
#include <string>
#include <utility>
#include <vector>

#include "generated/hand_written_runtime/response_headers.h"
#include "generated/hand_written_runtime/transfer_observer.h"

namespace vellox::api::http {

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // sent as given
  bool has_body = false;
  std::string body;
  bool verify_tls = true;                // verify against the bundled CA certificates
  double timeout_seconds = 60.0;         // bounds the connection and every wait for data
  TransferObserver* observer = nullptr;  // told how the answer's body arrives; may be null
};

struct HttpResponse {
  int status = 0;
  std::string reason;
  ResponseHeaders headers;
  std::string body;
};

// Sends the request and waits for the whole answer, whatever its status. A connection
// failure, a time-out, a TLS failure or an answer cut short raises std::runtime_error.
HttpResponse perform(const HttpRequest& request);

}  // namespace vellox::api::http
