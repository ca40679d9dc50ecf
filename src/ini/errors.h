#pragma once
// The two ways an INI text can be turned down: the whole file (Error), or one value
// when it is read and its references cannot be expanded (InterpolationError).
#include <stdexcept>
#include <string>

namespace ini {

// The file is refused as a whole; nothing of it is used.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}
};

// One value cannot be expanded: a reference to a missing key, a stray percent sign,
// references nested too deeply, or an expansion beyond MAX_EXPANSION_BYTES. Other values
// of the file stay usable.
class InterpolationError : public std::runtime_error {
 public:
  InterpolationError(std::string section, std::string key, const std::string& message)
      : std::runtime_error(message), section_(std::move(section)), key_(std::move(key)) {}
  const std::string& section() const { return section_; }
  const std::string& key() const { return key_; }

 private:
  std::string section_;
  std::string key_;
};

}  // namespace ini
