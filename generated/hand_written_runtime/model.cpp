/*
 * Builds a model from given field values, checked against its ModelDesc. The constructor looks up
 * each name and converts the value into JSON according to its variant kind: a text, a list of
 * words, or a nested model. It then checks required fields and stores the results in schema order.
 * get, has and to_json read only that stored list, so an optional field that was never given is
 * absent from the output rather than null.
 */
#include "generated/hand_written_runtime/model.h"

#include <algorithm>

#include "generated/hand_written_runtime/value_conversion.h"
#include "src/common/failures.h"

namespace vellox::api {
namespace {

// A linear, case-sensitive search by exact name; nullptr when no field matches.
const FieldDesc* find_field(const ModelDesc& model, std::string_view name) {
  for (const FieldDesc& field : model.fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

// A single text is accepted only for a scalar field; a list or model field rejects it with a
// message naming the place and the expected swagger type.
json::Value convert_text(const ModelDesc& model, const FieldDesc& field, const std::string& text) {
  const ValuePlace place = field_place(model, field);
  if (field.list_depth > 0) {
    throw vellox::InvalidValueError("Invalid value for " + place.text + ": " + shown_value(place, text) +
                                    " is a single text where a list (" + std::string(field.swagger_type) +
                                    ") is expected");
  }
  if (field.value_type == ValueType::model) {
    throw vellox::InvalidValueError("Invalid value for " + place.text + ": " + shown_value(place, text) +
                                    " is a text where a " + std::string(field.swagger_type) + " is expected");
  }
  return scalar_to_json(text, field.value_type, rules_of(field), place);
}

// At depth 1 each word is converted as a scalar; at deeper levels each word goes to
// nested_list_word_to_json with the depth lowered by one.
json::Value convert_list(const ModelDesc& model, const FieldDesc& field, const std::vector<std::string>& words) {
  const ValuePlace place = field_place(model, field);
  if (field.list_depth == 0) {
    throw vellox::InvalidValueError("Invalid value for " + place.text + ": a list is given where a single " +
                                    std::string(field.swagger_type) + " is expected");
  }
  json::Value::Array items;
  items.reserve(words.size());
  for (const std::string& word : words) {
    if (field.list_depth == 1) {
      if (field.value_type == ValueType::model) {
        throw vellox::InvalidValueError("Invalid value for " + place.text + ": " + shown_value(place, word) +
                                        " cannot be given as text: " + std::string(field.swagger_type) +
                                        " holds models");
      }
      items.push_back(scalar_to_json(word, field.value_type, rules_of(field), place));
    } else {
      items.push_back(nested_list_word_to_json(word, field.value_type, field.list_depth - 1, rules_of(field), place));
    }
  }
  return json::Value(std::move(items));
}

// A nested model is accepted only for a non-list model field whose described class name matches
// the nested model's, and the nested model's own to_json becomes the value.
json::Value convert_model(const ModelDesc& model, const FieldDesc& field, const Model& nested) {
  if (field.list_depth != 0 || field.value_type != ValueType::model || field.model == nullptr ||
      field.model->class_name != nested.class_name()) {
    throw vellox::InvalidValueError("Invalid value for " + field_place(model, field).text + ": a " +
                                    std::string(nested.class_name()) + " is given where a " +
                                    std::string(field.swagger_type) + " is expected");
  }
  return nested.to_json();
}

}  // namespace

Model::Model(const ModelDesc& desc, ModelValues values) : desc_(&desc) {
  std::vector<std::pair<const FieldDesc*, json::Value>> converted;
  for (auto& [name, value] : values) {
    const FieldDesc* field = find_field(desc, name);
    if (field == nullptr) {
      throw vellox::InvalidValueError("Invalid field for " + std::string(desc.class_name) + ": '" + name +
                                      "' is not a field of it");
    }
    // Any conversion error throws out of the constructor, so no Model is built from a partly
    // checked set of values.
    json::Value json_value = std::visit(
        [&](const auto& given) -> json::Value {
          using T = std::decay_t<decltype(given)>;
          if constexpr (std::is_same_v<T, std::string>) {
            return convert_text(desc, *field, given);
          } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
            return convert_list(desc, *field, given);
          } else {
            return convert_model(desc, *field, given);
          }
        },
        value);
    // A field given twice keeps its last value.
    std::erase_if(converted, [field](const auto& entry) { return entry.first == field; });
    converted.emplace_back(field, std::move(json_value));
  }
  // This runs after every value is converted, so an invalid value is reported before a missing
  // required field.
  for (const FieldDesc& field : desc.fields) {
    if (!field.required) continue;
    const bool given =
        std::any_of(converted.begin(), converted.end(), [&](const auto& entry) { return entry.first == &field; });
    if (!given) {
      throw vellox::InvalidValueError("Invalid value for " + field_place(desc, field).text +
                                      ": the field is required and has no value");
    }
  }
  // Schema order, whatever the order of the given values.
  for (const FieldDesc& field : desc.fields) {
    // converted holds at most one entry per field, so each entry is moved once, into its schema
    // position.
    for (auto& entry : converted) {
      if (entry.first == &field) values_.push_back(std::move(entry));
    }
  }
}

bool Model::has(std::string_view field) const { return get(field) != nullptr; }

// A linear search by name; nullptr for a field that was not given.
const json::Value* Model::get(std::string_view field) const {
  for (const auto& [desc, value] : values_) {
    if (desc->name == field) return &value;
  }
  return nullptr;
}

json::Value Model::to_json() const {
  json::Value::Object object;
  object.reserve(values_.size());
  // Keys come out in schema order, and values are copied, so the model stays usable afterwards.
  for (const auto& [field, value] : values_) object.emplace_back(std::string(field->name), value);
  return json::Value(std::move(object));
}

}  // namespace vellox::api
