/*
 * Performs one HTTPS request. perform checks the time-out, reads the answer limit and any added CA
 * certificates from the environment, parses the URL, builds the request head and picks a proxy,
 * all before connecting. It then fills a vellox_tls_target and opens a Connection through the TLS
 * module, writes the head and body, and hands the connection to read_response as its ByteSource.
 * Connection holds the module's handle until it is destroyed, and turns a failed or timed-out read
 * or write into std::runtime_error carrying the module's message from error_.
 */
#include "generated/hand_written_runtime/http_transport.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "generated/hand_written_runtime/added_ca_bundle.h"
#include "generated/hand_written_runtime/answer_limit.h"
#include "generated/hand_written_runtime/ascii_case.h"
#include "generated/hand_written_runtime/ca_bundle.h"
#include "generated/hand_written_runtime/http_response_reader.h"
#include "generated/hand_written_runtime/https_address.h"
#include "generated/hand_written_runtime/proxy_environment.h"
#include "generated/hand_written_runtime/tls_module_loader.h"

namespace vellox::api::http {
namespace {

// A body up to this size goes out in the same write as the request's head.
constexpr std::size_t kJoinedBody = 64 * 1024;

// A method or header name: the token characters of HTTP.
bool is_token(std::string_view text) {
  // An empty method or header name is not a token and is refused.
  if (text.empty()) return false;
  for (char c : text) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    // Any other character ends the check with false, including a space, a colon or any byte above
    // 0x7E.
    if (!alnum && std::string_view("!#$%&'*+-.^_`|~").find(c) == std::string_view::npos) return false;
  }
  return true;
}

// CR or LF in a value would end the header line and start another one, so such a value is refused.
bool is_field_value(std::string_view text) {
  for (char c : text) {
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  return true;
}

// Rounds up, so 0.0001 s gives 1 ms rather than 0. NaN, infinity, zero and negative values throw,
// and anything above int's range is clamped to INT_MAX.
int timeout_milliseconds(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    throw std::invalid_argument("the request time-out must be a positive number of seconds");
  }
  const double milliseconds = std::ceil(seconds * 1000.0);
  if (milliseconds > static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(milliseconds);
}

// POST, PUT and PATCH always get a Content-Length, even 0 for an empty body; other methods get one
// only when has_body is set.
bool sends_body(const HttpRequest& request) {
  return request.has_body || request.method == "POST" || request.method == "PUT" || request.method == "PATCH";
}

// The request line and headers, ended by the blank line.
std::string request_head(const HttpRequest& request, const HttpsAddress& address) {
  if (!is_token(request.method)) throw std::runtime_error("The request method cannot be sent");
  std::string head = request.method + " " + address.target + " HTTP/1.1\r\n";
  bool has_host = false;
  for (const auto& [name, value] : request.headers) {
    if (!is_token(name) || !is_field_value(value)) {
      throw std::runtime_error("A request header holds a character that cannot be sent");
    }
    // A caller's Content-Length is skipped here and in the writing loop, so the only one sent is
    // the one computed from the body.
    if (equals_ignoring_case(name, "Content-Length")) continue;  // set from the body below
    if (equals_ignoring_case(name, "Host")) has_host = true;
  }
  // When the caller set no Host, it goes first; a caller's Host is sent as given in the loop
  // below.
  if (!has_host) head += "Host: " + address.host_header + "\r\n";
  for (const auto& [name, value] : request.headers) {
    if (equals_ignoring_case(name, "Content-Length")) continue;
    head += name;
    // An empty value is written as "Name:" with no trailing space.
    head += value.empty() ? ":" : ": ";
    head += value;
    head += "\r\n";
  }
  if (sends_body(request)) head += "Content-Length: " + std::to_string(request.body.size()) + "\r\n";
  head += "\r\n";
  return head;
}

class Connection : public ByteSource {
 public:
  Connection(const TlsModule& module, const vellox_tls_target& target, int timeout_ms)
      : module_(module), timeout_ms_(timeout_ms) {
    // On failure, open leaves its message in error_, and that text is thrown.
    connection_ = module_.open(&target, error_, sizeof error_);
    if (connection_ == nullptr) throw std::runtime_error(error_);
  }
  // The destructor closes the handle, so copying is deleted to keep exactly one close for each
  // open.
  ~Connection() override { module_.close(connection_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void write(std::string_view data) {
    const long result = module_.write(connection_, data.data(), data.size(), timeout_ms_, error_, sizeof error_);
    // A time-out gets its own message naming the wait; any other nonzero result throws the
    // module's text.
    if (result == VELLOX_TLS_TIMED_OUT) {
      throw std::runtime_error("Operation timed out: nothing could be sent for " + std::to_string(timeout_ms_) +
                               " milliseconds");
    }
    if (result != 0) throw std::runtime_error(error_);
  }

  std::size_t read(char* buffer, std::size_t capacity) override {
    const long result = module_.read(connection_, buffer, capacity, timeout_ms_, error_, sizeof error_);
    if (result == VELLOX_TLS_TIMED_OUT) {
      throw std::runtime_error("Operation timed out: no data received for " + std::to_string(timeout_ms_) +
                               " milliseconds");
    }
    // A non-negative result is a byte count. 0 means the stream ended, which read_response takes
    // as the end of the body or as an answer cut short.
    if (result < 0) throw std::runtime_error(error_);
    return static_cast<std::size_t>(result);
  }

 private:
  const TlsModule& module_;
  int timeout_ms_;
  vellox_tls_connection* connection_ = nullptr;
  // Zero-filled, so the buffer is a terminated string even before the module writes to it.
  char error_[512] = {0};
};

}  // namespace

HttpResponse perform(const HttpRequest& request) {
  const int timeout_ms = timeout_milliseconds(request.timeout_seconds);
  // Read before anything is sent: a limit that cannot be read ends the run with no request made.
  const std::size_t answer_bytes = answer_limit_from_environment();
  // Likewise the added CA certificates, which matter only when the server is verified.
  const std::optional<std::string> added_trust =
      request.verify_tls ? added_ca_bundle_from_environment() : std::optional<std::string>();
  // The URL and the head are checked before connecting, so a bad address or header throws with
  // nothing sent.
  const HttpsAddress address = parse_https_url(request.url);
  std::string head = request_head(request, address);
  const std::optional<ProxySetting> proxy = proxy_for(address.host, [](const char* name) { return std::getenv(name); });

  // Value-initialised, so the proxy fields stay null or 0 when no proxy applies.
  vellox_tls_target target{};
  target.host = address.host.c_str();
  target.port = address.port;
  if (proxy) {
    target.proxy_host = proxy->host.c_str();
    target.proxy_port = proxy->port;
    target.proxy_user = proxy->user ? proxy->user->c_str() : nullptr;
    target.proxy_password = proxy->password ? proxy->password->c_str() : nullptr;
  }
  target.verify = request.verify_tls ? 1 : 0;
  // Declared here so it outlives the connection, because target.ca_pem may point into it.
  std::string trusted;  // the shipped bundle followed by the added certificates, when there are any
  std::string_view bundle = ca_bundle();
  if (added_trust) {
    trusted.reserve(bundle.size() + 1 + added_trust->size());
    // The newline keeps the last certificate of the shipped bundle from running into the first
    // added one.
    trusted.append(bundle).append("\n").append(*added_trust);
    bundle = trusted;
  }
  target.ca_pem = bundle.data();
  target.ca_pem_length = bundle.size();
  target.timeout_ms = timeout_ms;

  Connection connection(tls_module(), target, timeout_ms);
  // An empty body is never written, even for POST; the Content-Length of 0 already says so.
  const bool body = sends_body(request) && !request.body.empty();
  if (body && request.body.size() <= kJoinedBody) {
    head += request.body;  // one write, one TLS record for a small request
    connection.write(head);
  } else {
    connection.write(head);
    if (body) connection.write(request.body);  // a large body is sent in place, never copied
  }
  // For HEAD, no body is read, whatever the answer's headers say.
  return read_response(connection, request.method != "HEAD", answer_bytes, request.observer);
}

}  // namespace vellox::api::http
