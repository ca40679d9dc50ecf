#pragma once
// An HTTPS server on 127.0.0.1 for tests. It listens on a free port with a fresh
// self-signed certificate, serves from a background thread, records every request and
// answers through a handler the test sets. The destructor stops it.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vellox::test {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct RecordedRequest {
  std::string method;
  std::string path;    // as sent, still percent-encoded, without the query
  std::string query;   // the raw query string after "?", empty when there is none
  HeaderList headers;  // as received
  std::string body;

  bool has_header(std::string_view name) const;     // name matched without regard to case
  std::string header(std::string_view name) const;  // empty when absent
};

struct Reply {
  int status = 200;
  std::string content_type = "application/json";  // empty: no Content-Type header
  std::string body;
  HeaderList headers;
  // Waits this long before answering (cut short when the server stops).
  std::chrono::milliseconds delay{0};
  // When not empty, the body is sent in these pieces with chunked transfer encoding
  // (no Content-Length), waiting chunk_delay before each piece; `body` is then unused.
  std::vector<std::string> chunks;
  std::chrono::milliseconds chunk_delay{0};
  // With `chunks`: send them with a Content-Length of their sum instead, without chunked
  // encoding.
  bool chunks_with_length = false;
};

// A plain answer: status, content type (empty for none), body and extra headers.
Reply make_reply(int status, std::string content_type, std::string body, HeaderList headers = {});

using Handler = std::function<Reply(const RecordedRequest&)>;

class HttpsTestServer {
 public:
  // Starts serving with a fresh self-signed certificate. Without a handler every request
  // is answered 200 with "{}".
  HttpsTestServer();
  // Starts serving with this certificate and key (PEM files that must outlive the server).
  HttpsTestServer(const std::string& certificate_path, const std::string& key_path);
  ~HttpsTestServer();
  HttpsTestServer(const HttpsTestServer&) = delete;
  HttpsTestServer& operator=(const HttpsTestServer&) = delete;

  int port() const { return port_; }
  // "127.0.0.1:PORT", the form a --host option takes.
  std::string host() const;
  // "https://127.0.0.1:PORT/api/", the base URL of the API.
  std::string base_url() const;
  const std::string& certificate_path() const;

  void set_handler(Handler handler);
  std::vector<RecordedRequest> requests() const;
  std::size_t request_count() const;

  // Blocks until `duration` has passed or the server is stopping; true when stopping.
  bool wait_or_stopping(std::chrono::milliseconds duration);

 private:
  void start();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

}  // namespace vellox::test
