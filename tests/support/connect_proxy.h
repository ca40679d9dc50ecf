#pragma once
// An HTTP proxy on 127.0.0.1 for tests that serves CONNECT only: it records each request's
// target and Proxy-Authorization, opens the tunnel to a port on 127.0.0.1 and relays bytes
// both ways until either side closes. Any other target or method is answered 403. The
// destructor stops it.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vellox::test {

struct ConnectRequest {
  std::string target;         // as written after CONNECT, e.g. "127.0.0.1:8443"
  std::string authorization;  // the Proxy-Authorization value, empty when absent
};

class ConnectProxy {
 public:
  ConnectProxy();
  ~ConnectProxy();
  ConnectProxy(const ConnectProxy&) = delete;
  ConnectProxy& operator=(const ConnectProxy&) = delete;

  int port() const { return port_; }
  std::vector<ConnectRequest> requests() const;

 private:
  void serve();
  void serve_connection(int client);

  int listen_fd_ = -1;
  int stop_pipe_[2] = {-1, -1};
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<ConnectRequest> requests_;
  std::vector<std::thread> relays_;
  std::thread thread_;
};

}  // namespace vellox::test
