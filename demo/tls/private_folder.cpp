/*
 * Owns one uniquely named folder under the system temporary folder. The constructor makes it and
 * the destructor removes it with its contents.
 */
#include "demo/tls/private_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace vellox::tls {

PrivateFolder::PrivateFolder(const std::string& prefix) {
  // mkdtemp replaces the trailing six X characters in place and creates the folder with owner-only
  // access.
  const std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  // mkdtemp writes into its argument, so the pattern is copied into a writable buffer that ends in
  // a null.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr)
    throw std::runtime_error("cannot make the TLS certificate: no temporary folder");
  path_ = buffer.data();
}

PrivateFolder::~PrivateFolder() {
  std::error_code ignored;
  // The error_code form of remove_all keeps the destructor from throwing, even when the folder is
  // already gone.
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace vellox::tls
