#pragma once
// Look-ups in the schema's models: a field by name, and the allowed values of a field.
#include <string_view>
#include <vector>

#include "generated/hand_written_runtime/descriptors.h"

namespace vellox::demo {

// The model's field of that name; nullptr when the model is absent or has none.
const api::FieldDesc* model_field(const api::ModelDesc* model, std::string_view name);

// The first field of that name among the models.
const api::FieldDesc* model_field(const std::vector<const api::ModelDesc*>& models, std::string_view name);

// Whether the field is present and lists the value among its enum values.
bool enum_has(const api::FieldDesc* field, std::string_view value);

}  // namespace vellox::demo
