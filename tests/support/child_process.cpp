/*
 * Runs a program to its end and collects its output. The argument and environment arrays are built
 * before fork. The child moves its standard streams onto three pipes, with standard error
 * optionally a pseudo-terminal. It reports a failed chdir, setrlimit or execve as an errno through
 * a fourth pipe. The parent reads that pipe first: four bytes mean the child never started and an
 * exception is thrown, while end-of-file means execve succeeded. One poll loop then drains stdout
 * and stderr and feeds stdin until both outputs close or the deadline passes, and the child is
 * reaped last.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

// The inherited environment is copied from here when clear_environment is false.
extern char** environ;

namespace vellox::test {
namespace {

struct Pipe {
  int read_end = -1;
  int write_end = -1;
  // A pipe, or with `terminal` a pseudo-terminal: the child writes to its terminal side,
  // which is in raw mode, and the parent reads from the other.
  explicit Pipe(bool terminal = false) {
    if (terminal) {
      const winsize size{24, 80, 0, 0};
      if (openpty(&read_end, &write_end, nullptr, nullptr, &size) != 0) {
        throw std::runtime_error("cannot open a pseudo-terminal");
      }
      // openpty does not mark its descriptors close-on-exec; without these flags both ends would
      // leak into the executed program beside its dup2 copy.
      fcntl(read_end, F_SETFD, FD_CLOEXEC);
      fcntl(write_end, F_SETFD, FD_CLOEXEC);
      termios mode{};
      // Raw mode is set on the child's side so that output processing does not turn "\n" into
      // "\r\n" before the parent reads it.
      if (tcgetattr(write_end, &mode) == 0) {
        cfmakeraw(&mode);
        tcsetattr(write_end, TCSANOW, &mode);
      }
      return;
    }
    int fds[2];
    // With O_CLOEXEC the child keeps only its dup2 copies on 0, 1 and 2. For exec_failure, a
    // successful execve closing the write end is what gives the parent end-of-file.
    if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot create a pipe");
    read_end = fds[0];
    write_end = fds[1];
  }
  ~Pipe() {
    close_read();
    close_write();
  }
  void close_read() {
    if (read_end >= 0) ::close(read_end);
    read_end = -1;
  }
  void close_write() {
    if (write_end >= 0) ::close(write_end);
    write_end = -1;
  }
};

std::vector<std::string> build_environment(const ChildProcessOptions& options) {
  std::vector<std::string> entries;
  if (!options.clear_environment) {
    for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  }
  for (const auto& [name, value] : options.environment) {
    const std::string prefix = name + "=";
    // A name given in options replaces any inherited entry with the same "NAME=" prefix; for
    // example, setting HOME drops the inherited HOME=... line. A repeated name keeps only its last
    // value.
    std::erase_if(entries, [&](const std::string& e) { return e.compare(0, prefix.size(), prefix) == 0; });
    entries.push_back(prefix + value);
  }
  return entries;
}

// The pointers point into `texts`, which must outlive the result and must not be resized while it
// is in use.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

}  // namespace

ChildProcessResult run_child_process(const ChildProcessOptions& options) {
  // Everything the child needs is prepared before fork: after it, only exec-safe calls.
  std::vector<std::string> argument_texts{options.program};
  argument_texts.insert(argument_texts.end(), options.arguments.begin(), options.arguments.end());
  std::vector<std::string> environment_texts = build_environment(options);
  std::vector<char*> argv = pointers(argument_texts);
  std::vector<char*> envp = pointers(environment_texts);
  struct rlimit file_size {};
  if (options.file_size_limit) {
    if (getrlimit(RLIMIT_FSIZE, &file_size) != 0) throw std::runtime_error("cannot read the file-size limit");
    // Only the soft limit changes and the hard limit is kept. A value above the hard limit makes
    // setrlimit fail in the child, which then surfaces as a start failure.
    file_size.rlim_cur = static_cast<rlim_t>(*options.file_size_limit);
  }

  Pipe input, output, error(options.standard_error_terminal), exec_failure;
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid == 0) {
    dup2(input.read_end, STDIN_FILENO);
    dup2(output.write_end, STDOUT_FILENO);
    dup2(error.write_end, STDERR_FILENO);
    // chdir runs after fork, so only the child's working directory changes.
    if (!options.working_directory.empty() && chdir(options.working_directory.c_str()) != 0) {
      const int code = errno;
      (void)!write(exec_failure.write_end, &code, sizeof code);
      _exit(127);
    }
    if (options.file_size_limit && setrlimit(RLIMIT_FSIZE, &file_size) != 0) {
      const int code = errno;
      (void)!write(exec_failure.write_end, &code, sizeof code);
      _exit(127);
    }
    execve(options.program.c_str(), argv.data(), envp.data());
    const int code = errno;
    (void)!write(exec_failure.write_end, &code, sizeof code);
    _exit(127);
  }

  // The parent must close its copies of the child's ends; if it still held a write end, its reads
  // would never see end-of-file.
  input.close_read();
  output.close_write();
  error.close_write();
  exec_failure.close_write();

  int exec_errno = 0;
  // This read blocks until the child writes an errno, or until execve closes the pipe and the read
  // returns 0.
  if (read(exec_failure.read_end, &exec_errno, sizeof exec_errno) == static_cast<ssize_t>(sizeof exec_errno)) {
    int ignored = 0;
    waitpid(pid, &ignored, 0);
    throw std::runtime_error("cannot start " + options.program + ": " + std::strerror(exec_errno));
  }

  ChildProcessResult result;
  std::size_t input_written = 0;
  if (options.standard_input.empty()) {
    // With nothing to send, stdin is closed at once so the child reads end-of-file.
    input.close_write();
  } else {
    // A write never blocks: a child busy writing a full output pipe would wait on us.
    fcntl(input.write_end, F_SETFL, fcntl(input.write_end, F_GETFL) | O_NONBLOCK);
  }
  const auto deadline = std::chrono::steady_clock::now() + options.time_limit;

  while (output.read_end >= 0 || error.read_end >= 0) {
    std::vector<pollfd> watched;
    if (output.read_end >= 0) watched.push_back({output.read_end, POLLIN, 0});
    if (error.read_end >= 0) watched.push_back({error.read_end, POLLIN, 0});
    if (input.write_end >= 0) watched.push_back({input.write_end, POLLOUT, 0});
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // On timeout the child is killed and the loop left; output gathered so far is kept, and the
    // waitpid below reaps the killed child.
    if (left.count() <= 0) {
      result.timed_out = true;
      kill(pid, SIGKILL);
      break;
    }
    // Each poll waits at most 100 ms, so the deadline is rechecked even when no stream is ready.
    const int ready = poll(watched.data(), watched.size(), static_cast<int>(std::min<long long>(left.count(), 100)));
    if (ready < 0 && errno != EINTR) break;
    for (const auto& entry : watched) {
      if (entry.revents == 0) continue;
      if (entry.fd == input.write_end) {
        const ssize_t n = write(input.write_end, options.standard_input.data() + input_written,
                                options.standard_input.size() - input_written);
        if (n > 0) input_written += static_cast<std::size_t>(n);
        const bool would_block = n < 0 && (errno == EAGAIN || errno == EINTR);
        // The write end closes on any error other than EAGAIN or EINTR, or once all input is
        // written, which gives the child end-of-file.
        if ((n < 0 && !would_block) || input_written == options.standard_input.size()) input.close_write();
        continue;
      }
      char buffer[65536];
      const ssize_t n = read(entry.fd, buffer, sizeof buffer);
      const bool is_output = entry.fd == output.read_end;
      // End-of-file, or any error but EINTR, closes that stream; on Linux a pseudo-terminal
      // reports EIO once the child's side is closed. The loop ends when both streams are closed.
      if (n > 0) {
        (is_output ? result.standard_output : result.standard_error).append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        (is_output ? output : error).close_read();
      }
    }
  }
  // Closes stdin when the loop ended before all of it was written.
  input.close_write();

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // If neither case holds, exited stays false and signal stays 0.
  if (WIFEXITED(status)) {
    result.exited = true;
    result.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

ChildProcessResult run_child_process(std::string program, std::vector<std::string> arguments,
                                     std::string working_directory) {
  ChildProcessOptions options;
  options.program = std::move(program);
  options.arguments = std::move(arguments);
  options.working_directory = std::move(working_directory);
  return run_child_process(options);
}

}  // namespace vellox::test
