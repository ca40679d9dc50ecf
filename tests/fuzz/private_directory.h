#pragma once
// A working directory of the fuzz run's own, for targets that write files: made and entered
// at the first input, removed with everything in it when the run ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fuzz {

inline const std::filesystem::path*& private_directory_made() {
  static const std::filesystem::path* directory = nullptr;
  return directory;
}

// The directory, named NAME_PID under the system's temporary directory.
inline const std::filesystem::path& enter_private_directory(const char* name) {
  namespace fs = std::filesystem;
  const fs::path*& directory = private_directory_made();
  if (directory == nullptr) {
    const fs::path made = fs::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
    fs::create_directories(made);
    fs::current_path(made);
    directory = new fs::path(fs::current_path());  // never destroyed: the removal below needs it
    std::atexit([] {
      std::error_code ignored;
      fs::current_path(fs::temp_directory_path(), ignored);
      fs::remove_all(*private_directory_made(), ignored);
    });
  }
  return *directory;
}

}  // namespace fuzz
