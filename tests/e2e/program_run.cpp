#include "tests/e2e/program_run.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vellox::e2e {

WorkingDirectory::WorkingDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vellox_e2e_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

WorkingDirectory::~WorkingDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

namespace {

vellox::test::ChildProcessOptions program_options(const std::vector<std::string>& arguments,
                                                  const std::filesystem::path& folder) {
  vellox::test::ChildProcessOptions options;
  options.program = VELLOX_API_CLIENT_PROGRAM;
  options.arguments = arguments;
  options.working_directory = folder.string();
  options.time_limit = std::chrono::milliseconds(20000);
  return options;
}

ProgramRun run_program(const vellox::test::ChildProcessOptions& options) {
  const vellox::test::ChildProcessResult result = vellox::test::run_child_process(options);
  return ProgramRun{result.standard_output, result.standard_error, result.exit_status,
                    result.exited,          result.timed_out,      result.signal};
}

}  // namespace

ProgramRun WorkingDirectory::run(const std::vector<std::string>& arguments,
                                 std::optional<std::uint64_t> file_size_limit) const {
  vellox::test::ChildProcessOptions options = program_options(arguments, path_);
  options.file_size_limit = file_size_limit;
  return run_program(options);
}

ProgramRun WorkingDirectory::run_in_environment(
    const std::vector<std::string>& arguments,
    const std::vector<std::pair<std::string, std::string>>& environment) const {
  vellox::test::ChildProcessOptions options = program_options(arguments, path_);
  options.environment = environment;
  options.clear_environment = true;
  return run_program(options);
}

ProgramRun WorkingDirectory::run_on_terminal(
    const std::vector<std::string>& arguments,
    const std::vector<std::pair<std::string, std::string>>& environment) const {
  vellox::test::ChildProcessOptions options = program_options(arguments, path_);
  options.environment = environment;
  options.standard_error_terminal = true;
  return run_program(options);
}

std::string WorkingDirectory::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WorkingDirectory::write(const std::string& name, const std::string& content) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out << content;
}

bool WorkingDirectory::exists(const std::string& name) const {
  return std::filesystem::exists(std::filesystem::symlink_status(path_ / name));
}

std::vector<std::string> WorkingDirectory::entries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vellox::e2e
