#include "tests/support/connect_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace vellox::test {
namespace {

// MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; partial sends are
// repeated until all data is out.
bool send_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

// The value of header `name` (lower case) in a header block, or empty.
std::string header_value(const std::string& block, std::string_view name) {
  // The search starts after the first CRLF, which skips the request line; names are compared
  // case-insensitively over the colon's length. For example, "Proxy-Authorization: Basic abc"
  // gives "Basic abc".
  std::size_t at = block.find("\r\n");
  while (at != std::string::npos && at + 2 < block.size()) {
    const std::size_t end = block.find("\r\n", at + 2);
    const std::string line = block.substr(at + 2, end - at - 2);
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos && colon == name.size()) {
      bool same = true;
      for (std::size_t i = 0; i < colon; ++i) {
        const char c = line[i] >= 'A' && line[i] <= 'Z' ? static_cast<char>(line[i] - 'A' + 'a') : line[i];
        same = same && c == name[i];
      }
      if (same) return line.substr(line.find_first_not_of(' ', colon + 1));
    }
    at = end;
  }
  return {};
}

int connect_local(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) return fd;
  if (fd >= 0) ::close(fd);
  return -1;
}

// Copies bytes both ways until one side closes.
void relay(int a, int b) {
  char buffer[16384];
  pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
  for (;;) {
    // Returns after 30 seconds without traffic or on a poll error; the caller closes both sockets.
    if (::poll(fds, 2, 30000) <= 0) return;
    for (int i = 0; i < 2; ++i) {
      // POLLHUP and POLLERR also trigger a recv, whose 0 or error return ends the relay.
      if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      const ssize_t got = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
      if (got <= 0 || !send_all(fds[1 - i].fd, std::string_view(buffer, static_cast<std::size_t>(got)))) return;
    }
  }
}

}  // namespace

ConnectProxy::ConnectProxy() {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listen_fd_ < 0 || ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listen_fd_, 16) != 0 || ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe(stop_pipe_) != 0) {
    throw std::runtime_error("the test proxy cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  // The thread starts last, once every descriptor it uses is valid.
  thread_ = std::thread([this] { serve(); });
}

ConnectProxy::~ConnectProxy() {
  const char stop = 'x';
  (void)!::write(stop_pipe_[1], &stop, 1);
  thread_.join();
  // relays_ is changed only by the serve thread, joined just above, so iterating it here races
  // with nothing.
  for (std::thread& relay_thread : relays_) relay_thread.join();
  ::close(listen_fd_);
  ::close(stop_pipe_[0]);
  ::close(stop_pipe_[1]);
}

std::vector<ConnectRequest> ConnectProxy::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void ConnectProxy::serve() {
  for (;;) {
    pollfd fds[2] = {{listen_fd_, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
    // A failed poll is simply retried.
    if (::poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
    const int client = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client >= 0) relays_.emplace_back([this, client] { serve_connection(client); });
  }
}

void ConnectProxy::serve_connection(int client) {
  std::string head;
  char byte = 0;
  // The head is read one byte at a time so that no tunnel bytes after the blank line are consumed;
  // it stops at 16384 bytes and is used as it is.
  while (head.size() < 16384 && (head.size() < 4 || head.compare(head.size() - 4, 4, "\r\n\r\n") != 0)) {
    if (::recv(client, &byte, 1, 0) != 1) {
      ::close(client);
      return;
    }
    head += byte;
  }
  const std::string first_line = head.substr(0, head.find("\r\n"));
  std::string target;
  if (first_line.rfind("CONNECT ", 0) == 0) target = first_line.substr(8, first_line.rfind(' ') - 8);
  {
    std::lock_guard lock(mutex_);
    // The request is recorded before connecting, so refused targets appear in requests() too.
    requests_.push_back({target, header_value(head, "proxy-authorization")});
  }
  const std::string local = "127.0.0.1:";
  const int upstream = target.rfind(local, 0) == 0 ? connect_local(std::atoi(target.c_str() + local.size())) : -1;
  if (upstream < 0) {
    send_all(client, "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
  } else if (send_all(client, "HTTP/1.1 200 Connection established\r\n\r\n")) {
    relay(client, upstream);
  }
  if (upstream >= 0) ::close(upstream);
  ::close(client);
}

}  // namespace vellox::test
