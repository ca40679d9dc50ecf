#include "tests/e2e/raw_tls_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/self_signed_certificate.h"

namespace vellox::e2e {

struct RawTlsServer::Tls {
  vellox::test::SelfSignedCertificate certificate;
  SSL_CTX* context = nullptr;
  ~Tls() {
    if (context != nullptr) SSL_CTX_free(context);
  }
};

RawTlsServer::RawTlsServer(std::string reply, std::string repeated, std::size_t repeated_bytes)
    : tls_(std::make_unique<Tls>()),
      reply_(std::move(reply)),
      repeated_(std::move(repeated)),
      repeated_bytes_(repeated_bytes) {
  // A client that goes away in the middle of a write is an outcome of the test, not a signal.
  ::signal(SIGPIPE, SIG_IGN);
  tls_->context = SSL_CTX_new(TLS_server_method());
  if (tls_->context == nullptr ||
      SSL_CTX_use_certificate_chain_file(tls_->context, tls_->certificate.certificate_path().c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(tls_->context, tls_->certificate.key_path().c_str(), SSL_FILETYPE_PEM) != 1) {
    throw std::runtime_error("cannot set up the TLS context");
  }
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listen_fd_, 8) != 0 || ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe2(stop_pipe_, O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

RawTlsServer::~RawTlsServer() {
  const char stop = 's';
  if (::write(stop_pipe_[1], &stop, 1) != 1) {
    // The thread then ends at its next poll time-out at the latest.
  }
  if (thread_.joinable()) thread_.join();
  ::close(listen_fd_);
  ::close(stop_pipe_[0]);
  ::close(stop_pipe_[1]);
}

std::string RawTlsServer::host() const { return "127.0.0.1:" + std::to_string(port_); }

void RawTlsServer::serve() {
  for (;;) {
    pollfd waits[2] = {{listen_fd_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    if (::poll(waits, 2, 200) < 0) continue;
    if (waits[1].revents != 0) return;
    if ((waits[0].revents & POLLIN) == 0) continue;
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    serve_connection(fd);
    ::close(fd);
  }
}

void RawTlsServer::serve_connection(int fd) {
  timeval limit{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
  SSL* ssl = SSL_new(tls_->context);
  SSL_set_fd(ssl, fd);
  if (SSL_accept(ssl) == 1) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const int got = SSL_read(ssl, buffer, sizeof(buffer));
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    if (request.find("\r\n\r\n") != std::string::npos) {
      ++requests_;
      bool open = reply_.empty() || SSL_write(ssl, reply_.data(), static_cast<int>(reply_.size())) > 0;
      for (std::size_t sent = 0; open && !repeated_.empty() && sent < repeated_bytes_; sent += repeated_.size()) {
        open = SSL_write(ssl, repeated_.data(), static_cast<int>(repeated_.size())) > 0;
      }
    }
  }
  // No TLS close notification: the connection simply ends, as when a server goes away.
  SSL_free(ssl);
  ERR_clear_error();
}

}  // namespace vellox::e2e
