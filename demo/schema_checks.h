#pragma once
// Checks request bodies and query parameters against the API schema, the way a strict
// server refuses them: every fault names the field or parameter it concerns.
#include <string>
#include <vector>

#include "demo/query_values.h"
#include "generated/hand_written_runtime/descriptors.h"
#include "src/json/value.h"

namespace vellox::demo {

struct FieldError {
  std::string field;    // "schedule.window.start_hour", "resources[0].resource_type", "status"
  std::string message;  // "This field is required."
};

// Faults of a JSON body against its model: not an object, an unknown field, a missing
// required field, a null, a value of the wrong type, a value outside the enum, a date or
// date-time that does not read as one. Empty when the body is acceptable.
std::vector<FieldError> check_body(const json::Value& body, const api::ModelDesc& model);

// Faults of the documented query parameters of an operation: a missing required one, a
// repeated one that takes one value, a value that is not of the parameter's type or
// outside its enum. Parameters the operation does not document are ignored.
std::vector<FieldError> check_query(const QueryValues& query, const api::OperationDesc& operation);

// Faults of one path parameter's text (an integer id that is not an integer).
std::vector<FieldError> check_path_value(const std::string& text, const api::ParamDesc& param);

// {"detail": ..., "errors": [{"field": ..., "message": ...}, ...]}
json::Value error_body(const std::string& detail, const std::vector<FieldError>& errors);

}  // namespace vellox::demo
