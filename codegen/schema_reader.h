#pragma once
// Reads the API schema (OpenAPI 3.0, JSON) into the generator's model of the API and
// refuses every construct outside the conventions the client is generated from.
#include <string_view>

#include "codegen/api_model.h"

namespace vellox::codegen {

// Throws SchemaError naming the place for a schema that is refused, json::ParseError for
// text that is not JSON.
Api read_schema(std::string_view schema_text);

}  // namespace vellox::codegen
