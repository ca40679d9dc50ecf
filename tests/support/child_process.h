#pragma once
// Runs a program as a child process and collects what it writes and how it ends.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vellox::test {

struct ChildProcessOptions {
  std::string program;                 // path of the executable
  std::vector<std::string> arguments;  // without the program name
  std::string working_directory;       // empty: the current one
  // Variables set on top of the inherited environment (or of an empty one when
  // clear_environment is true).
  std::vector<std::pair<std::string, std::string>> environment;
  bool clear_environment = false;
  std::string standard_input;  // written to the child's stdin, which is then closed
  std::chrono::milliseconds time_limit{60000};
  // When set, the child's file-size limit (RLIMIT_FSIZE) in bytes, as `ulimit -f` sets it.
  std::optional<std::uint64_t> file_size_limit;
  // When true, the child's standard error is a pseudo-terminal of 80 columns in raw mode
  // (what the child writes arrives unchanged) instead of a pipe.
  bool standard_error_terminal = false;
};

struct ChildProcessResult {
  std::string standard_output;
  std::string standard_error;
  bool exited = false;     // ended by exit(); exit_status is then valid
  int exit_status = -1;    // the low eight bits the system keeps
  int signal = 0;          // the signal that ended it, when it did not exit
  bool timed_out = false;  // killed because it outlived the time limit
};

// Starts the child with fork/exec, feeds its standard input, reads its output streams,
// and waits for it by its process id. A child that outlives the time limit is killed.
// Throws std::runtime_error when the child cannot be started.
ChildProcessResult run_child_process(const ChildProcessOptions& options);

// The same with the inherited environment, no input and the default time limit.
ChildProcessResult run_child_process(std::string program, std::vector<std::string> arguments,
                                     std::string working_directory = {});

}  // namespace vellox::test
