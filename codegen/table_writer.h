#pragma once
// Writes the C++ source that defines the client's descriptor tables.
#include <string>

#include "codegen/api_model.h"

namespace vellox::codegen {

// The whole source file, byte for byte the same for the same API. `schema_label` names
// the schema in the file's heading.
std::string write_tables(const Api& api, const std::string& schema_label);

}  // namespace vellox::codegen
