#pragma once
// Checks that the docstrings of a generated catalogue have the layout the program's
// docstring parser reads. Each function gives a list of problems, empty when all is well.
#include <span>
#include <string>
#include <vector>

#include "generated/hand_written_runtime/descriptors.h"

namespace vellox::codegen::testing {

std::vector<std::string> operation_docstring_problems(const api::OperationDesc& operation);
std::vector<std::string> setter_docstring_problems(const api::ModelDesc& model, const api::FieldDesc& field);
// Every operation docstring of the services and every setter docstring of the models.
std::vector<std::string> catalogue_docstring_problems(std::span<const api::ServiceDesc> services,
                                                      std::span<const api::ModelDesc> models);

}  // namespace vellox::codegen::testing
