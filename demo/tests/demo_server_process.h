#pragma once
// Runs vellox_demo_server as a child process for a test: starts it, waits for its
// "certificate:" and "port:" lines, and stops it by its process id.
#include <sys/types.h>

#include <string>
#include <vector>

namespace vellox::demo::test {

class DemoServerProcess {
 public:
  // Throws std::runtime_error when the program cannot be started or does not print its
  // port within 30 seconds.
  // `error_log`, when not empty, receives the server's standard error (its access log).
  explicit DemoServerProcess(std::vector<std::string> arguments = {}, const std::string& error_log = "");
  ~DemoServerProcess();
  DemoServerProcess(const DemoServerProcess&) = delete;
  DemoServerProcess& operator=(const DemoServerProcess&) = delete;

  int port() const { return port_; }
  const std::string& certificate_path() const { return certificate_path_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

  // Sends SIGTERM and waits; gives the exit status, or -1 when it did not exit by itself.
  int stop();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
  std::string certificate_path_;
};

// The built server program and its settings file.
std::string demo_server_program();

}  // namespace vellox::demo::test
