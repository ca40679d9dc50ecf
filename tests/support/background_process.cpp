/*
 * Runs a program as a forked child whose standard input is /dev/null and whose standard output and
 * error both go to a file, truncated at the start, so callers watch the child by rereading that
 * file. wait_for_output rereads the file every 50 ms and asks running() whether to give up early.
 * running() only peeks with WNOWAIT, which leaves stop() as the one place the child is reaped.
 * After stop(), pid_ is -1 and every later call returns at once.
 */
#include "tests/support/background_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace vellox::test {

BackgroundProcess::BackgroundProcess(const std::string& program, std::vector<std::string> arguments,
                                     std::string output_path)
    : output_path_(std::move(output_path)) {
  // O_CLOEXEC keeps this descriptor out of programs the parent starts later; the child's dup2
  // copies on 1 and 2 do not carry the flag, so they survive its execv.
  const int output = ::open(output_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (output < 0) throw std::runtime_error("cannot create " + output_path_);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  // The pointers refer to this constructor's own `arguments` and `program` strings, which stay
  // alive until execv has run in the child.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) {
    ::close(output);
    throw std::runtime_error("fork failed");
  }
  if (pid_ == 0) {
    const int nothing = ::open("/dev/null", O_RDONLY);
    if (nothing >= 0) ::dup2(nothing, STDIN_FILENO);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(output);
}

BackgroundProcess::~BackgroundProcess() { stop(); }

std::string BackgroundProcess::output() const {
  std::ifstream stream(output_path_, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

bool BackgroundProcess::running() const {
  if (pid_ <= 0) return false;
  // WNOWAIT leaves an ended child to be reaped by stop().
  siginfo_t info{};
  return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

bool BackgroundProcess::wait_for_output(std::string_view text, std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (output().find(text) != std::string::npos) return true;
    // One more read after the child has ended catches text it wrote between the first read and its
    // exit.
    if (!running()) return output().find(text) != std::string::npos;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void BackgroundProcess::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  // 40 tries at 50 ms each give the two seconds of grace before SIGKILL.
  for (int i = 0; i < 40; ++i) {
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace vellox::test
