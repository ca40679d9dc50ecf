#pragma once
// A server a test runs beside itself: started as a child process whose standard output
// and error go to a file, watched through that file, and stopped by its process id.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace vellox::test {

class BackgroundProcess {
 public:
  // Starts `program` with `arguments`; both output streams are written to `output_path`.
  // Throws std::runtime_error when the process cannot be started.
  BackgroundProcess(const std::string& program, std::vector<std::string> arguments, std::string output_path);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  // Everything the process has written so far.
  std::string output() const;

  // Waits until the output holds `text`; false when the limit passes or the process ends
  // first.
  bool wait_for_output(std::string_view text, std::chrono::milliseconds limit) const;

  bool running() const;

  // Sends SIGTERM, then SIGKILL after two seconds, and waits for the process.
  void stop();

 private:
  pid_t pid_ = -1;
  std::string output_path_;
};

}  // namespace vellox::test
