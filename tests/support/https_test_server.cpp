#include "tests/support/https_test_server.h"

#include <httplib.h>

#include <stdexcept>

#include "tests/support/self_signed_certificate.h"

namespace vellox::test {
namespace {

// Folds only ASCII letters, so "content-type" matches "Content-Type"; every other byte must be
// equal, and the lengths must match.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

bool RecordedRequest::has_header(std::string_view name) const {
  for (const auto& entry : headers) {
    if (same_name(entry.first, name)) return true;
  }
  return false;
}

// Returns the value of the first header with that name, so of duplicates only the earliest is
// seen; an absent header and an empty value both give an empty string.
std::string RecordedRequest::header(std::string_view name) const {
  for (const auto& entry : headers) {
    if (same_name(entry.first, name)) return entry.second;
  }
  return {};
}

Reply make_reply(int status, std::string content_type, std::string body, HeaderList headers) {
  Reply reply;
  reply.status = status;
  reply.content_type = std::move(content_type);
  reply.body = std::move(body);
  reply.headers = std::move(headers);
  return reply;
}

// Marks an answer that must go out without a Content-Type header, which the library
// would otherwise add; removed again after routing.
constexpr const char* kNoContentTypeMark = "X-Vellox-Test-No-Content-Type";

struct HttpsTestServer::Impl {
  Impl(std::unique_ptr<SelfSignedCertificate> own, const std::string& certificate, const std::string& key)
      : own_identity(std::move(own)), certificate_path(certificate), server(certificate.c_str(), key.c_str()) {}

  // Declared before server, so it is destroyed after it and the certificate and key files stay
  // while the server exists.
  std::unique_ptr<SelfSignedCertificate> own_identity;  // null when the identity was given
  std::string certificate_path;
  httplib::SSLServer server;
  std::thread thread;

  mutable std::mutex mutex;
  std::condition_variable stopping_changed;
  bool stopping = false;
  Handler handler;
  std::vector<RecordedRequest> recorded;

  // Runs on a server thread for each request. Example: target "/api/items?limit=2" records path
  // "/api/items" and query "limit=2"; without '?', find gives npos and substr keeps the whole
  // target as the path.
  void serve(HttpsTestServer& owner, const httplib::Request& request, httplib::Response& response) {
    RecordedRequest record;
    record.method = request.method;
    const auto question = request.target.find('?');
    record.path = request.target.substr(0, question);
    if (question != std::string::npos) record.query = request.target.substr(question + 1);
    for (const auto& [name, value] : request.headers) {
      // The library adds the peer address as a pseudo header; it was not sent.
      if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
      record.headers.emplace_back(name, value);
    }
    record.body = request.body;

    // The handler is copied under the lock and called after the lock is released: the mutex is not
    // recursive, so a handler calling requests() or set_handler would otherwise deadlock.
    Handler current;
    {
      std::lock_guard lock(mutex);
      recorded.push_back(record);
      current = handler;
    }
    Reply reply = current ? current(record) : make_reply(200, "application/json", "{}");
    // Waiting through the owner cuts the delay short once the destructor sets stopping; the answer
    // is still built afterwards.
    if (reply.delay.count() > 0) owner.wait_or_stopping(reply.delay);

    response.status = reply.status;
    for (const auto& [name, value] : reply.headers) response.set_header(name.c_str(), value);
    // Chunks with a length: the Content-Length is the sum of the chunk sizes.
    if (!reply.chunks.empty() && reply.chunks_with_length) {
      // Shared, so the provider lambda, which outlives this call, owns the pieces.
      auto chunks = std::make_shared<std::vector<std::string>>(std::move(reply.chunks));
      std::size_t length = 0;
      for (const auto& chunk : *chunks) length += chunk.size();
      const auto chunk_delay = reply.chunk_delay;
      // The library asks for the body from an offset; each call sends the piece that holds it.
      response.set_content_provider(
          length, reply.content_type, [&owner, chunks, chunk_delay](size_t offset, size_t, httplib::DataSink& sink) {
            // Finds the piece that holds offset and writes from there to its end. Example: pieces
            // "ab" and "cde" give length 5; offset 0 sends "ab", and offset 2 skips the first
            // piece (start becomes 2) and sends "cde". An offset past every piece, or stopping
            // during the delay, returns false and aborts the response.
            std::size_t start = 0;
            for (const auto& chunk : *chunks) {
              if (offset < start + chunk.size()) {
                if (chunk_delay.count() > 0 && owner.wait_or_stopping(chunk_delay)) return false;
                return sink.write(chunk.data() + (offset - start), chunk.size() - (offset - start));
              }
              start += chunk.size();
            }
            return false;
          });
    } else if (!reply.chunks.empty()) {
      auto chunks = std::make_shared<std::vector<std::string>>(std::move(reply.chunks));
      const auto chunk_delay = reply.chunk_delay;
      response.set_chunked_content_provider(reply.content_type,
                                            [&owner, chunks, chunk_delay](size_t, httplib::DataSink& sink) {
                                              // Sends every piece in one call, waiting chunk_delay
                                              // before each one; a stop or a failed write returns
                                              // false before done() is reached.
                                              for (const auto& chunk : *chunks) {
                                                if (chunk_delay.count() > 0 && owner.wait_or_stopping(chunk_delay))
                                                  return false;
                                                if (!sink.write(chunk.data(), chunk.size())) return false;
                                              }
                                              sink.done();
                                              return true;
                                            });
    } else if (!reply.content_type.empty()) {
      response.set_content(reply.body, reply.content_type.c_str());
    } else {
      // No content type: the body is set directly, and the mark tells the post-routing handler to
      // strip the Content-Type that the library adds.
      response.body = std::move(reply.body);
      response.set_header(kNoContentTypeMark, "1");
    }
  }
};

// The paths are read before own is moved into Impl, after which own would be null.
HttpsTestServer::HttpsTestServer() {
  auto own = std::make_unique<SelfSignedCertificate>();
  const std::string certificate = own->certificate_path();
  const std::string key = own->key_path();
  impl_ = std::make_unique<Impl>(std::move(own), certificate, key);
  start();
}

HttpsTestServer::HttpsTestServer(const std::string& certificate_path, const std::string& key_path)
    : impl_(std::make_unique<Impl>(nullptr, certificate_path, key_path)) {
  start();
}

// Throws when the certificate or key did not load, before any route is set or thread started.
void HttpsTestServer::start() {
  if (!impl_->server.is_valid()) throw std::runtime_error("the test server cannot load its certificate");
  auto route = [this](const httplib::Request& request, httplib::Response& response) {
    impl_->serve(*this, request, response);
  };
  // The pattern is a regular expression matching any path, so every path of these methods reaches
  // serve.
  impl_->server.Get(".*", route);
  impl_->server.Post(".*", route);
  impl_->server.Put(".*", route);
  impl_->server.Patch(".*", route);
  impl_->server.Delete(".*", route);
  impl_->server.Options(".*", route);
  // Runs after the routed handler; it drops both the mark and any Content-Type, so the answer goes
  // out with neither.
  impl_->server.set_post_routing_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.has_header(kNoContentTypeMark)) {
      response.headers.erase(kNoContentTypeMark);
      response.headers.erase("Content-Type");
    }
  });
  // Binding before the thread starts makes port_ known as soon as the constructor returns.
  port_ = impl_->server.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("the test server cannot bind to 127.0.0.1");
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  // stop() only reaches a server that is already running, so wait for the loop to start.
  while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Sets stopping and wakes every waiter first, so handlers and streams blocked in wait_or_stopping
// return and stop() and join are not held up by their delays.
HttpsTestServer::~HttpsTestServer() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopping = true;
  }
  impl_->stopping_changed.notify_all();
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

std::string HttpsTestServer::host() const { return "127.0.0.1:" + std::to_string(port_); }

std::string HttpsTestServer::base_url() const { return "https://" + host() + "/api/"; }

const std::string& HttpsTestServer::certificate_path() const { return impl_->certificate_path; }

void HttpsTestServer::set_handler(Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->handler = std::move(handler);
}

std::vector<RecordedRequest> HttpsTestServer::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->recorded;
}

std::size_t HttpsTestServer::request_count() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->recorded.size();
}

// wait_for with a predicate returns its value: false after the full duration without a stop, and
// true as soon as stopping is set, including when it was already set on entry.
bool HttpsTestServer::wait_or_stopping(std::chrono::milliseconds duration) {
  std::unique_lock lock(impl_->mutex);
  return impl_->stopping_changed.wait_for(lock, duration, [this] { return impl_->stopping; });
}

}  // namespace vellox::test
