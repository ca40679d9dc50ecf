#pragma once
// The docstrings of the generated client: one per operation and one per model field
// setter, in the layout the program's docstring parser reads.
#include <string>

#include "codegen/api_model.h"

namespace vellox::codegen {

// "str", "int", "float", "bool", a model's class name, or "list[...]" around one of them.
std::string swagger_type(const Api& api, const TypeRef& type);

// Summary line, description, the generic call note, ":param" lines (path parameters
// first, the body last) and ":return:".
std::string operation_docstring(const Api& api, const Operation& operation);

// "Sets the FIELD of this CLASS." with the field's description; empty when the field
// has no description.
std::string setter_docstring(const Api& api, const Model& model, const Field& field);

}  // namespace vellox::codegen
