/*
 * Gives each test its own temporary working folder, so that files written by relative path land
 * there and vanish afterwards.
 */
#pragma once
// A fresh temporary folder that a test works in: made and entered at construction, left
// and removed with everything in it at destruction.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace request::test {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    // mkdtemp fills in the trailing XXXXXX in place, which is why the pattern is a writable
    // string.
    std::string pattern = (std::filesystem::temp_directory_path() / "vellox_request_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    // The previous working folder is kept so that the destructor can go back to it.
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    // Leaving the folder before removing it keeps the process from standing in a deleted folder;
    // errors are ignored because a destructor must not throw.
    std::filesystem::current_path(previous_, ignored);
    // Giving the owner full rights again lets removal go on after a test has taken rights away
    // from the folder.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  // Copying is refused because each copy would restore the working folder and remove the same
  // folder again.
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
  static std::string read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace request::test
