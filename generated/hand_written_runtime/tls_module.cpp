// The TLS module: one TLS connection over TCP, directly or through an HTTP proxy's CONNECT
// tunnel, with every wait bounded. Built as a shared library of its own and loaded by the
// program at its first request; see tls_module_interface.h for the boundary rules. Nothing
// may leave these functions as an exception.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "generated/hand_written_runtime/tls_module_interface.h"
#include "generated/hand_written_runtime/tls_trust.h"

// Exports with C linkage and default visibility, so the program can look the entry points up by
// their plain names.
#define VELLOX_TLS_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Clock = std::chrono::steady_clock;

// A proxy's answer to CONNECT is a short header block; a longer one is refused.
constexpr std::size_t kMaxProxyAnswer = 16 * 1024;

// Copies as much as fits, always leaves a terminating NUL, and does nothing when there is no
// buffer.
void set_error(char* error, std::size_t error_size, std::string_view text) {
  if (error == nullptr || error_size == 0) return;
  const std::size_t length = std::min(text.size(), error_size - 1);
  std::memcpy(error, text.data(), length);
  error[length] = '\0';
}

// A peer's text shown in an error: printable ASCII only, cut to a readable length.
std::string printable(std::string_view text) {
  // At most 200 characters; any control or non-ASCII byte is shown as '?'.
  std::string shown;
  for (char c : text.substr(0, 200)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
  return shown;
}

std::string openssl_reason() {
  // Takes the oldest queued error and clears the rest. An empty queue is reported as a closed
  // connection.
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return "the connection was closed";
  char text[256];
  ERR_error_string_n(code, text, sizeof text);
  return text;
}

// One point in time fixed at construction; each wait asks for what remains, so consecutive steps
// share a single budget.
class Deadline {
 public:
  explicit Deadline(int timeout_ms) : end_(Clock::now() + std::chrono::milliseconds(timeout_ms)) {}
  int remaining_ms() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now()).count();
    // Never negative, and capped at INT_MAX so the value fits poll's timeout argument.
    return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, INT_MAX));
  }

 private:
  Clock::time_point end_;
};

// Waits until fd is ready for `events`; false when the time ran out. An error or a hang-up
// counts as ready: the next call on the socket reports it.
bool wait_for(int fd, short events, int timeout_ms) {
  pollfd entry{fd, events, 0};
  for (;;) {
    const int ready = ::poll(&entry, 1, timeout_ms);
    if (ready > 0) return true;
    if (ready == 0) return false;
    // EINTR retries with the full timeout again. Any other poll failure is reported as ready, so
    // the following socket call surfaces the error.
    if (errno != EINTR) return true;
  }
}

// SIGPIPE from a write on a closed connection would end the program. It is blocked in
// this thread while the module uses the connection, and a SIGPIPE raised meanwhile is
// taken back, so that the program's own handling of the signal stays as it was.
class SigpipeBlocked {
 public:
  // Records whether SIGPIPE was already blocked, so the destructor leaves such a thread untouched.
  SigpipeBlocked() {
    sigset_t pipe_only;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_only, &previous_);
    was_blocked_ = sigismember(&previous_, SIGPIPE) == 1;
  }
  ~SigpipeBlocked() {
    if (was_blocked_) return;
    sigset_t pipe_only;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    sigset_t pending;
    // A pending SIGPIPE is consumed with a zero wait, so restoring the mask does not deliver it.
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1) {
      const timespec no_wait{0, 0};
      while (sigtimedwait(&pipe_only, nullptr, &no_wait) == -1 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeBlocked(const SigpipeBlocked&) = delete;
  SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

 private:
  sigset_t previous_{};
  bool was_blocked_ = false;
};

// Owns a descriptor and closes it on scope exit unless release() has handed it on.
class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// "host:port", with an IPv6 address in brackets.
std::string authority(const char* host, unsigned short port) {
  // Any ':' is taken as IPv6, so "::1" and port 443 give "[::1]:443".
  const bool ipv6 = std::strchr(host, ':') != nullptr;
  return (ipv6 ? "[" + std::string(host) + "]" : std::string(host)) + ":" + std::to_string(port);
}

// A TCP connection to host:port, non-blocking, or -1 with the reason in `error`.
int connect_tcp(const char* host, unsigned short port, const Deadline& deadline, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (::getaddrinfo(host, service.c_str(), &hints, &found) != 0 || found == nullptr) {
    error = "Could not resolve host: " + printable(host);
    return -1;
  }
  // Preset so that a failure without its own reason still leaves a message. It stays in `error`
  // even when a connection succeeds.
  error = "Failed to connect to " + printable(host) + " port " + service;
  int connected = -1;
  // The resolved addresses are tried in order until one connects; each failure overwrites `error`,
  // so the last reason is reported.
  for (addrinfo* address = found; address != nullptr && connected < 0; address = address->ai_next) {
    Socket candidate(
        ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address->ai_protocol));
    if (candidate.get() < 0) continue;
    if (::connect(candidate.get(), address->ai_addr, address->ai_addrlen) != 0) {
      if (errno != EINPROGRESS) {
        error = "Failed to connect to " + printable(host) + " port " + service + ": " + std::strerror(errno);
        continue;
      }
      // A timeout ends the whole search; the shared deadline leaves no time for the next address.
      if (!wait_for(candidate.get(), POLLOUT, deadline.remaining_ms())) {
        error = "Connection timed out: no connection to " + printable(host) + " port " + service;
        break;
      }
      int failure = 0;
      socklen_t length = sizeof failure;
      ::getsockopt(candidate.get(), SOL_SOCKET, SO_ERROR, &failure, &length);
      if (failure != 0) {
        error = "Failed to connect to " + printable(host) + " port " + service + ": " + std::strerror(failure);
        continue;
      }
    }
    // Disables Nagle's delay so small writes such as TLS handshake records go out at once.
    const int on = 1;
    ::setsockopt(candidate.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // The descriptor leaves the Socket, which would otherwise close it, and this also ends the
    // loop.
    connected = candidate.release();
  }
  ::freeaddrinfo(found);
  return connected;
}

// Sends all bytes on the plain socket; false with the reason in `error`.
bool send_plain(int fd, std::string_view data, const Deadline& deadline, std::string& error) {
  while (!data.empty()) {
    // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE on this plain send.
    const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      data.remove_prefix(static_cast<std::size_t>(sent));
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait_for(fd, POLLOUT, deadline.remaining_ms())) {
        error = "Connection timed out while talking to the proxy";
        return false;
      }
    } else {
      error = std::string("Failed to send to the proxy: ") + std::strerror(errno);
      return false;
    }
  }
  return true;
}

std::string basic_credentials(const char* user, const char* password) {
  const std::string plain = std::string(user) + ":" + (password != nullptr ? password : "");
  // Base64 makes 4 characters per 3 bytes, rounded up, plus 1 for the NUL that EVP_EncodeBlock
  // writes: "u:p" needs 4 + 1.
  std::string encoded(4 * ((plain.size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                      reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size()));
  encoded.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
  return encoded;
}

// Asks the proxy on `fd` for a tunnel to the target; false with the reason in `error`.
bool open_tunnel(int fd, const vellox_tls_target& target, const Deadline& deadline, std::string& error) {
  const std::string where = authority(target.host, target.port);
  std::string request = "CONNECT " + where + " HTTP/1.1\r\nHost: " + where + "\r\n";
  // A proxy password without a user is never sent.
  if (target.proxy_user != nullptr) {
    request += "Proxy-Authorization: Basic " + basic_credentials(target.proxy_user, target.proxy_password) + "\r\n";
  }
  request += "\r\n";
  if (!send_plain(fd, request, deadline, error)) return false;

  // Read byte by byte: what follows the proxy's answer belongs to TLS.
  std::string answer;
  // The header block ends at CRLFCRLF, or at a bare LFLF from lenient proxies.
  while (answer.size() < 4 || answer.compare(answer.size() - 4, 4, "\r\n\r\n") != 0) {
    if (answer.size() >= 2 && answer.compare(answer.size() - 2, 2, "\n\n") == 0) break;
    if (answer.size() >= kMaxProxyAnswer) {
      error = "The proxy's answer to CONNECT is too long";
      return false;
    }
    char byte = 0;
    // One byte at a time, so no TLS bytes that follow the answer are taken from the socket.
    const ssize_t got = ::recv(fd, &byte, 1, 0);
    if (got == 1) {
      answer += byte;
    } else if (got == 0) {
      error = "The proxy closed the connection before answering CONNECT";
      return false;
    } else if (errno == EINTR) {
      continue;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!wait_for(fd, POLLIN, deadline.remaining_ms())) {
        error = "Connection timed out: the proxy did not answer CONNECT";
        return false;
      }
    } else {
      error = std::string("Failed to read the proxy's answer: ") + std::strerror(errno);
      return false;
    }
  }
  const std::string_view status_line = std::string_view(answer).substr(0, answer.find_first_of("\r\n"));
  // Needs "HTTP/1.x " and a three-digit status: "HTTP/1.1 200 Connection established" passes,
  // while "HTTP/1.1 2000" and "HTTP/1.1 204" are refused.
  const bool http = status_line.rfind("HTTP/1.", 0) == 0 && status_line.size() >= 12 && status_line[8] == ' ';
  if (!http || status_line.substr(9, 3) != "200" || (status_line.size() > 12 && status_line[12] != ' ')) {
    error = "The proxy refused the tunnel: " + printable(status_line);
    return false;
  }
  return true;
}

bool is_ip_address(const char* host) {
  // Large enough for either family; inet_pton writes 4 or 16 bytes.
  unsigned char address[sizeof(in6_addr)];
  return ::inet_pton(AF_INET, host, address) == 1 || ::inet_pton(AF_INET6, host, address) == 1;
}

// Waits for what OpenSSL asked for after `result`; returns 1 to try again, 0 when the time
// ran out, -1 on a failure (reason in `error`), 2 when the peer closed the connection.
int settle(SSL* ssl, int result, int fd, int timeout_ms, std::string& error) {
  const int kind = SSL_get_error(ssl, result);
  switch (kind) {
    case SSL_ERROR_WANT_READ:
      return wait_for(fd, POLLIN, timeout_ms) ? 1 : 0;
    case SSL_ERROR_WANT_WRITE:
      return wait_for(fd, POLLOUT, timeout_ms) ? 1 : 0;
    case SSL_ERROR_ZERO_RETURN:
      return 2;
    // errno is read at once, before later calls can overwrite it.
    case SSL_ERROR_SYSCALL: {
      const int failure = errno;
      if (failure == EINTR) return 1;
      if (ERR_peek_error() != 0) {
        error = openssl_reason();
        return -1;
      }
      // No errno and no queued error means the peer closed without TLS's closing message.
      if (failure == 0) return 2;  // the peer closed the connection without a word
      error = std::strerror(failure);
      return -1;
    }
    default:
      error = openssl_reason();
      return -1;
  }
}

}  // namespace

struct vellox_tls_connection {
  int fd = -1;
  SSL_CTX* context = nullptr;
  SSL* ssl = nullptr;
};

namespace {

// The SSL is freed before its context, and each member only when set, so a half-built connection
// can be released.
void release(vellox_tls_connection* connection) {
  if (connection == nullptr) return;
  if (connection->ssl != nullptr) SSL_free(connection->ssl);
  if (connection->context != nullptr) SSL_CTX_free(connection->context);
  if (connection->fd >= 0) ::close(connection->fd);
  delete connection;
}

vellox_tls_connection* open_connection(const vellox_tls_target& target, std::string& error) {
  // At least 1 ms, so a zero or negative timeout still gives the steps a chance. The same deadline
  // bounds connect, tunnel and handshake.
  const Deadline deadline(std::max(target.timeout_ms, 1));
  // A proxy host switches the TCP connection to the proxy, and the target is then reached through
  // the CONNECT tunnel.
  const bool proxied = target.proxy_host != nullptr;
  Socket socket(proxied ? connect_tcp(target.proxy_host, target.proxy_port, deadline, error)
                        : connect_tcp(target.host, target.port, deadline, error));
  if (socket.get() < 0) return nullptr;
  if (proxied && !open_tunnel(socket.get(), target, deadline, error)) return nullptr;

  auto* connection = new vellox_tls_connection;
  // From here the connection owns the descriptor, and release closes it on every failure path.
  connection->fd = socket.release();
  connection->context = SSL_CTX_new(TLS_client_method());
  if (connection->context == nullptr) {
    error = "Cannot set up TLS: " + openssl_reason();
    release(connection);
    return nullptr;
  }
  // TLS versions below 1.2 are refused.
  SSL_CTX_set_min_proto_version(connection->context, TLS1_2_VERSION);
  // SSL_write_ex may then report part of the data as written; vellox_tls_write loops over the
  // rest.
  SSL_CTX_set_mode(connection->context, SSL_MODE_ENABLE_PARTIAL_WRITE);
  // Servers often end a connection without TLS's closing message; whether the answer is
  // whole is for the HTTP framing to judge, as with any closed connection.
  SSL_CTX_set_options(connection->context, SSL_OP_IGNORE_UNEXPECTED_EOF);
  if (target.verify) {
    // connect_tcp leaves a text here even on success, so it is cleared to tell whether
    // trust_bundle gave a reason.
    error.clear();
    if (target.ca_pem == nullptr ||
        !vellox::tls::trust_bundle(connection->context, target.ca_pem, target.ca_pem_length, error)) {
      if (error.empty()) error = "No trusted certificates were given";
      release(connection);
      return nullptr;
    }
  } else {
    SSL_CTX_set_verify(connection->context, SSL_VERIFY_NONE, nullptr);
  }
  connection->ssl = SSL_new(connection->context);
  if (connection->ssl == nullptr || SSL_set_fd(connection->ssl, connection->fd) != 1) {
    error = "Cannot set up TLS: " + openssl_reason();
    release(connection);
    return nullptr;
  }
  const bool ip = is_ip_address(target.host);
  // SNI carries names only, so it is not sent for an IP address.
  if (!ip) SSL_set_tlsext_host_name(connection->ssl, target.host);
  if (target.verify) {
    // A wildcard must be a whole label: "*.example.com" matches, "a*.example.com" does not.
    SSL_set_hostflags(connection->ssl, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    const int named = ip ? X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(connection->ssl), target.host)
                         : SSL_set1_host(connection->ssl, target.host);
    if (named != 1) {
      error = "Cannot set up the check of the server's name";
      release(connection);
      return nullptr;
    }
  }

  for (;;) {
    // The queue is cleared so that SSL_get_error and openssl_reason see only this attempt's
    // errors.
    ERR_clear_error();
    const int result = SSL_connect(connection->ssl);
    if (result == 1) return connection;
    std::string reason;
    const int next = settle(connection->ssl, result, connection->fd, deadline.remaining_ms(), reason);
    if (next == 1) continue;
    // The verify result is checked first, so a certificate failure is reported as such rather than
    // as a generic handshake error.
    const long verified = SSL_get_verify_result(connection->ssl);
    if (target.verify && verified != X509_V_OK) {
      error = std::string("SSL certificate problem: ") + X509_verify_cert_error_string(verified);
    } else if (next == 0) {
      error = "Connection timed out during the TLS handshake";
    } else {
      error = "TLS handshake failed: " + (reason.empty() ? std::string("the server closed the connection") : reason);
    }
    release(connection);
    return nullptr;
  }
}

}  // namespace

VELLOX_TLS_EXPORT int vellox_tls_version(void) { return VELLOX_TLS_MODULE_VERSION; }

VELLOX_TLS_EXPORT vellox_tls_connection* vellox_tls_open(const vellox_tls_target* target, char* error,
                                                         std::size_t error_size) {
  // Clears the buffer first, so it stays empty on success.
  set_error(error, error_size, "");
  if (target == nullptr || target->host == nullptr) {
    set_error(error, error_size, "No server was named");
    return nullptr;
  }
  try {
    // Blocking SIGPIPE covers the whole connect, including the handshake writes.
    const SigpipeBlocked quiet;
    std::string reason;
    vellox_tls_connection* connection = open_connection(*target, reason);
    if (connection == nullptr) set_error(error, error_size, reason);
    return connection;
  } catch (...) {
    set_error(error, error_size, "Out of memory while connecting");
    return nullptr;
  }
}

VELLOX_TLS_EXPORT long vellox_tls_write(vellox_tls_connection* connection, const char* data, std::size_t length,
                                        int timeout_ms, char* error, std::size_t error_size) {
  try {
    const SigpipeBlocked quiet;
    // Returns only after every byte is written. Each wait for the socket gets the full timeout_ms
    // anew, not a shared deadline.
    while (length > 0) {
      ERR_clear_error();
      std::size_t written = 0;
      const int result = SSL_write_ex(connection->ssl, data, length, &written);
      if (result == 1) {
        data += written;
        length -= written;
        continue;
      }
      std::string reason;
      const int next = settle(connection->ssl, result, connection->fd, timeout_ms, reason);
      if (next == 1) continue;
      if (next == 0) return VELLOX_TLS_TIMED_OUT;
      set_error(error, error_size, "Failed sending data to the server: " + reason);
      return VELLOX_TLS_FAILED;
    }
    return 0;
  } catch (...) {
    set_error(error, error_size, "Out of memory while sending");
    return VELLOX_TLS_FAILED;
  }
}

VELLOX_TLS_EXPORT long vellox_tls_read(vellox_tls_connection* connection, char* buffer, std::size_t capacity,
                                       int timeout_ms, char* error, std::size_t error_size) {
  try {
    const SigpipeBlocked quiet;  // reading may answer the server (a key update, an alert)
    for (;;) {
      ERR_clear_error();
      std::size_t got = 0;
      // Capped at LONG_MAX so the byte count fits the long that is returned.
      const int result = SSL_read_ex(connection->ssl, buffer, std::min<std::size_t>(capacity, LONG_MAX), &got);
      if (result == 1) return static_cast<long>(got);
      std::string reason;
      const int next = settle(connection->ssl, result, connection->fd, timeout_ms, reason);
      if (next == 1) continue;
      // A close by the peer, whether clean or unannounced, reads as end of data: 0.
      if (next == 2) return 0;
      if (next == 0) return VELLOX_TLS_TIMED_OUT;
      set_error(error, error_size, "Failure when receiving data from the server: " + reason);
      return VELLOX_TLS_FAILED;
    }
  } catch (...) {
    set_error(error, error_size, "Out of memory while receiving");
    return VELLOX_TLS_FAILED;
  }
}

// Frees the SSL, the context and the socket in that order; a null connection is ignored.
VELLOX_TLS_EXPORT void vellox_tls_close(vellox_tls_connection* connection) { release(connection); }
