/*
 * Linear look-ups of schema fields by name and of a field's allowed values. Absent models and
 * fields give nullptr or false.
 */
#include "demo/model_fields.h"

#include <algorithm>

namespace vellox::demo {

const api::FieldDesc* model_field(const api::ModelDesc* model, std::string_view name) {
  if (model == nullptr) return nullptr;
  for (const api::FieldDesc& field : model->fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

const api::FieldDesc* model_field(const std::vector<const api::ModelDesc*>& models, std::string_view name) {
  // Models are searched in order, so an earlier model's field wins; nullptr entries are skipped.
  for (const api::ModelDesc* model : models) {
    if (const api::FieldDesc* field = model_field(model, name)) return field;
  }
  return nullptr;
}

bool enum_has(const api::FieldDesc* field, std::string_view value) {
  return field != nullptr &&
         std::find(field->enum_values.begin(), field->enum_values.end(), value) != field->enum_values.end();
}

}  // namespace vellox::demo
