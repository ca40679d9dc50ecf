#pragma once
// The text of a stored JSON value, as filters, sorting and report cells compare and show it.
#include <string>

#include "src/json/value.h"

namespace vellox::demo {

// A text as itself, an integer as its digits, a boolean as "true" or "false", a double
// without trailing zeros ("23.7"); empty for nothing, null, arrays and objects.
std::string text_of(const json::Value* value);

}  // namespace vellox::demo
