#pragma once
// A private folder under the temporary folder, made with mkdtemp and removed with everything
// in it when the object goes, also when the constructor of the object holding it throws.
#include <string>

namespace vellox::tls {

class PrivateFolder {
 public:
  // Throws std::runtime_error when no folder can be made.
  explicit PrivateFolder(const std::string& prefix);
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace vellox::tls
