#pragma once
// Turns the texts a caller gives (command-line words) into values of the schema's types,
// refusing what does not convert with an invalid-value failure that names the place.
#include <span>
#include <string>
#include <string_view>

#include "generated/hand_written_runtime/descriptors.h"
#include "src/json/value.h"

namespace vellox::api {

// Where a refused value was given, as a failure's message names it ("parameter
// 'page_size'", "field 'name' of DataPoliciesCreate"), and whether the value there is a
// credential: the message then names the place and the fault and never quotes the value.
struct ValuePlace {
  std::string text;
  bool credential = false;
};

// The place of a parameter or of a model's field, judged by the one rule that names
// credentials; a field is judged under the holder its model stands for.
ValuePlace param_place(const ParamDesc& param);
ValuePlace field_place(const ModelDesc& model, const FieldDesc& field);

// The refused value as a failure's message shows it: in single quotes, or "the value" at
// a credential's place.
std::string shown_value(const ValuePlace& place, std::string_view text);

// What the schema allows for one value beyond its type: the enum, the format of a text,
// the bounds of a number.
struct ValueRules {
  std::span<const std::string_view> enum_values;  // empty: any value
  std::string_view format;                        // checked: "date-time", "date", "email"
  ValueBounds bounds;
};

ValueRules rules_of(const FieldDesc& field);
ValueRules rules_of(const ParamDesc& param);

// The canonical text of a scalar of the given type: a string unchanged, an integer as
// its digits (sign kept, leading zeros dropped), a number as given (trimmed), a boolean
// as "true" or "false". Checks the rules: the enum, the format of a text, the bounds of
// an integer or number. `place` names the field or parameter in the message.
std::string canonical_scalar_text(std::string_view text, ValueType type, const ValueRules& rules,
                                  const ValuePlace& place);

// A list given as one text, its items separated by commas: every item checked and made
// canonical as by canonical_scalar_text, joined again by commas.
std::string canonical_comma_separated_text(std::string_view text, ValueType type, const ValueRules& rules,
                                           const ValuePlace& place);

// The JSON value of a scalar text of the given type (never model).
json::Value scalar_to_json(std::string_view text, ValueType type, const ValueRules& rules, const ValuePlace& place);

// The JSON value of one word given for an element of a list of lists: the word is a JSON
// array text whose elements (at depth `depth`, 1 = flat array) must match `type` and the
// rules.
json::Value nested_list_word_to_json(std::string_view word, ValueType type, int depth, const ValueRules& rules,
                                     const ValuePlace& place);

}  // namespace vellox::api
