#pragma once
// A TLS server on 127.0.0.1 that answers every connection with the same bytes and then
// closes it, whatever HTTP would require: for answers a real server would not give
// (garbage, a connection closed half-way through the answer, a body without end).
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace vellox::e2e {

class RawTlsServer {
 public:
  // `reply`: written after the request's header block has been read; may be empty. Then
  // `repeated` is written again and again, until `repeated_bytes` have gone out that way or
  // the client stops reading.
  explicit RawTlsServer(std::string reply, std::string repeated = {}, std::size_t repeated_bytes = 0);
  ~RawTlsServer();
  RawTlsServer(const RawTlsServer&) = delete;
  RawTlsServer& operator=(const RawTlsServer&) = delete;

  // "127.0.0.1:PORT", the form a --host option takes.
  std::string host() const;
  // Requests whose header block arrived whole.
  int requests() const { return requests_.load(); }

 private:
  void serve();
  void serve_connection(int fd);

  struct Tls;
  std::unique_ptr<Tls> tls_;
  std::string reply_;
  std::string repeated_;
  std::size_t repeated_bytes_ = 0;
  int listen_fd_ = -1;
  int stop_pipe_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::thread thread_;
};

}  // namespace vellox::e2e
