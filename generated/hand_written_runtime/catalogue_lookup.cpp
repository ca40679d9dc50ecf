// Look-ups over the generated tables, which are sorted by class name.
#include <algorithm>

#include "generated/hand_written_runtime/catalogue.h"

namespace vellox::api {

// Binary search by class name; it depends on models() being sorted in the same character-code
// order that string_view's < uses, or else matches are missed.
const ModelDesc* find_model(std::string_view class_name) {
  const auto all = models();
  const auto found =
      std::lower_bound(all.begin(), all.end(), class_name,
                       [](const ModelDesc& model, std::string_view name) { return model.class_name < name; });
  // lower_bound gives the first name not below the one sought, so equality must still be checked.
  return (found != all.end() && found->class_name == class_name) ? &*found : nullptr;
}

const ServiceDesc* find_service(std::string_view class_name) {
  const auto all = api();
  const auto found =
      std::lower_bound(all.begin(), all.end(), class_name,
                       [](const ServiceDesc& service, std::string_view name) { return service.class_name < name; });
  return (found != all.end() && found->class_name == class_name) ? &*found : nullptr;
}

// A linear scan that returns the first operation whose name matches exactly.
const OperationDesc* find_operation(const ServiceDesc& service, std::string_view name) {
  for (const OperationDesc& operation : service.operations) {
    if (operation.name == name) return &operation;
  }
  return nullptr;
}

}  // namespace vellox::api
