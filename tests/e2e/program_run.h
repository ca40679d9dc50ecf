#pragma once
// Runs the built program in a fresh working directory of its own and reads back what it
// left there.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.h"

namespace vellox::e2e {

struct ProgramRun {
  std::string out;
  std::string err;
  int exit_status = -1;  // the low eight bits the system keeps
  bool exited = false;
  bool timed_out = false;
  int signal = 0;  // the signal that ended it, when it did not exit
};

class WorkingDirectory {
 public:
  WorkingDirectory();
  ~WorkingDirectory();
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Runs the program with these arguments (program name not included) in this folder,
  // with a file-size limit in bytes when one is given.
  ProgramRun run(const std::vector<std::string>& arguments,
                 std::optional<std::uint64_t> file_size_limit = std::nullopt) const;
  // Runs the program with exactly these environment variables and no others.
  ProgramRun run_in_environment(const std::vector<std::string>& arguments,
                                const std::vector<std::pair<std::string, std::string>>& environment) const;
  // Runs the program with its standard error on a pseudo-terminal of 80 columns, with these
  // variables set on top of the inherited environment; `err` holds what it wrote there,
  // byte for byte.
  ProgramRun run_on_terminal(const std::vector<std::string>& arguments,
                             const std::vector<std::pair<std::string, std::string>>& environment = {}) const;

  // The content of a file of the folder; empty when it does not exist.
  std::string read(const std::string& name) const;
  void write(const std::string& name, const std::string& content) const;
  bool exists(const std::string& name) const;
  // The names of the folder's entries, sorted.
  std::vector<std::string> entries() const;
  std::string log() const { return read("vellox_api_client.log"); }

 private:
  std::filesystem::path path_;
};

// Whether `text` contains `part`; for readable assertions.
inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace vellox::e2e
