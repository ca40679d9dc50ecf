#pragma once
// A schema the generator refuses: the place in the schema and what is wrong there.
#include <stdexcept>
#include <string>

namespace vellox::codegen {

class SchemaError : public std::runtime_error {
 public:
  SchemaError(const std::string& place, const std::string& problem)
      : std::runtime_error(place + ": " + problem), place_(place) {}
  const std::string& place() const { return place_; }

 private:
  std::string place_;
};

}  // namespace vellox::codegen
