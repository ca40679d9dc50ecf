#pragma once
// The failure kinds of the program. An invalid-value failure is raised wherever a value
// is refused (a model field, an operation parameter, a body that is not valid UTF-8, a
// log level name); the API failure lives with the generated client; everything else is
// a plain std::exception.
#include <stdexcept>
#include <string>

namespace vellox {

class InvalidValueError : public std::runtime_error {
 public:
  explicit InvalidValueError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vellox
