#pragma once
// Access to the client generated from the fixture schema, for the runtime's tests.
#include <stdexcept>
#include <string>

#include "generated/hand_written_runtime/catalogue.h"

namespace vellox::api::testing {

inline const ServiceDesc& service(std::string_view class_name) {
  const ServiceDesc* found = find_service(class_name);
  if (found == nullptr) throw std::logic_error("no service " + std::string(class_name));
  return *found;
}

inline const ModelDesc& model(std::string_view class_name) {
  const ModelDesc* found = find_model(class_name);
  if (found == nullptr) throw std::logic_error("no model " + std::string(class_name));
  return *found;
}

}  // namespace vellox::api::testing
