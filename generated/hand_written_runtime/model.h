#pragma once
// A model instance: a model class (ModelDesc) with values for any subset of its fields.
// Values arrive as texts (the command line's words), lists of texts, or built nested
// models, and are converted to the schema's types when the model is built.
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "generated/hand_written_runtime/descriptors.h"
#include "src/json/value.h"

namespace vellox::api {

class Model;

// A value given for one field: a text, a list of texts, or a nested model.
using ModelValue = std::variant<std::string, std::vector<std::string>, Model>;
// Field name to value, in any order.
using ModelValues = std::vector<std::pair<std::string, ModelValue>>;

class Model {
 public:
  // Builds the model. Throws vellox::InvalidValueError naming the field and the value for
  // an unknown field, a required field without a value, a value outside the field's enum,
  // a text that does not convert to the field's type, or a value of the wrong shape.
  Model(const ModelDesc& desc, ModelValues values);

  const ModelDesc& desc() const { return *desc_; }
  std::string_view class_name() const { return desc_->class_name; }

  // Whether a value was given for the field.
  bool has(std::string_view field) const;

  // The converted value of a field, or nullptr when none was given.
  const json::Value* get(std::string_view field) const;

  // The fields that were given, in schema order, with their converted values.
  const std::vector<std::pair<const FieldDesc*, json::Value>>& values() const { return values_; }

  // The JSON object sent as the request body: the given fields in schema order, nested
  // models as objects. Also suits a log line, which shows every field with its value.
  json::Value to_json() const;

 private:
  const ModelDesc* desc_;
  std::vector<std::pair<const FieldDesc*, json::Value>> values_;
};

}  // namespace vellox::api
