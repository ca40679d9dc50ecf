#pragma once
// Believable values for answer fields that the store holds no value for, made from the
// field's name, type, format and enum. Deterministic: the same field and number give
// the same value, so repeated reads of one object agree.
#include <ctime>
#include <string>

#include "generated/hand_written_runtime/descriptors.h"
#include "src/json/value.h"

namespace vellox::demo {

class ValueGenerator {
 public:
  explicit ValueGenerator(std::time_t now) : now_(now) {}

  // A value for the field; `number` tells one object from another (an id, a row).
  json::Value field_value(const api::FieldDesc& field, long long number) const;

  // A value for a field that a new object was created without: the documented default
  // where the schema names one, an empty or zero value for what the user sets, and a
  // generated value for what the server fills in itself (ids, counts, sizes, times).
  json::Value creation_value(const api::FieldDesc& field, long long number) const;

  // An object of the model with every field generated.
  json::Value model_value(const api::ModelDesc& model, long long number) const;

  // Adds a generated value for every field of the model that the object lacks, nested
  // models included; existing values stay.
  void fill_missing(json::Value& object, const api::ModelDesc& model, long long number, bool creation = false) const;

  // A hexadecimal identifier with a prefix: "snap-0b1e9f4c27a3d5e60".
  static std::string hex_id(std::string_view prefix, long long number, std::string_view salt);

  std::time_t now() const { return now_; }

 private:
  json::Value scalar_value(const api::FieldDesc& field, long long number) const;

  std::time_t now_;
};

}  // namespace vellox::demo
