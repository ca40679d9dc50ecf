#pragma once
// What the catalogue prepares for one operation: its query and body options and the root
// of its body model, read by the command layout and by the command's invoker.
#include <memory>
#include <vector>

#include "src/catalogue/argument.h"
#include "src/catalogue/catalogue_constants.h"
#include "src/catalogue/model_parameter.h"

namespace catalogue {

struct ArgumentsRecord {
  std::vector<Argument> query_arguments;            // sorted by name
  std::vector<Argument> body_arguments;             // sorted by name
  std::unique_ptr<ModelParameter> model_parameter;  // null when the operation has no body
};

}  // namespace catalogue
