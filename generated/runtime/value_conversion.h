#pragma once
// Turns the texts a caller gives (command-line words) into values of the schema's types,
// refusing what does not convert with an invalid-value failure that names the place.
#include <span>
#include <string>
#include <string_view>

#include "descriptors.h"
#include "json/value.h"

namespace vellox::api {

// The canonical text of a scalar of the given type: a string unchanged, an integer as
// its digits (sign kept, leading zeros dropped), a number as given (trimmed), a boolean
// as "true" or "false". Checks the enum when one is given. `place` names the field or
// parameter in the message ("parameter 'page_size'", "field 'name' of DataPoliciesCreate").
std::string canonical_scalar_text(std::string_view text, ValueType type,
                                  std::span<const std::string_view> enum_values, std::string_view place);

// The JSON value of a scalar text of the given type (never model).
json::Value scalar_to_json(std::string_view text, ValueType type, std::span<const std::string_view> enum_values,
                           std::string_view place);

// The JSON value of one word given for an element of a list of lists: the word is a JSON
// array text whose elements (at depth `depth`, 1 = flat array) must match `type`.
json::Value nested_list_word_to_json(std::string_view word, ValueType type, int depth,
                                     std::span<const std::string_view> enum_values, std::string_view place);

}  // namespace vellox::api
