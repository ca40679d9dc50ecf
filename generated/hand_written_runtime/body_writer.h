#pragma once
// Writes a request body as compact JSON, object members in their given order.
#include <string>

#include "src/json/value.h"

namespace vellox::api {

// Throws vellox::InvalidValueError for a value without a JSON form (a text that is not
// UTF-8, a NaN or infinite number).
std::string compact_json(const json::Value& value);

}  // namespace vellox::api
