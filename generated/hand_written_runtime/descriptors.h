#pragma once
// Descriptor types of the generated API client. vellox_codegen turns the API schema into
// constant tables of these types (no per-start construction work); the runtime builds
// models and sends requests from them, and the command catalogue walks them.
//
// Every table is constant-initialised: texts are string_views of literals, lists are
// spans over static arrays, and references between models are plain pointers.
#include <cstdint>
#include <span>
#include <string_view>

namespace vellox::api {

struct ModelDesc;

// The innermost value type of a field or parameter (after unwrapping any lists).
enum class ValueType : std::uint8_t {
  string,   // "str"
  integer,  // "int"
  number,   // "float"
  boolean,  // "bool"
  model,    // a nested model, see FieldDesc::model
};

// Inclusive bounds of a numeric value: the schema's minimum and maximum, when it gives them.
struct ValueBounds {
  bool has_minimum = false;
  double minimum = 0;
  bool has_maximum = false;
  double maximum = 0;
};

// One field of a model, in schema order.
struct FieldDesc {
  std::string_view name;              // "schedule"
  std::string_view swagger_type;      // "str", "list[list[int]]", "DataPoliciesCreateSchedule", "list[DataX]"
  ValueType value_type;               // innermost type
  std::uint8_t list_depth;            // 0: a single value; 1: list[...]; 2: list[list[...]]
  const ModelDesc* model;             // the innermost model when value_type is model, else nullptr
  std::string_view description;       // the field's description from the schema (may be empty)
  std::string_view setter_docstring;  // empty when the field has no description
  std::span<const std::string_view> enum_values;  // allowed values, empty when unrestricted
  std::string_view format;                        // "date-time", "uuid", ... or empty
  bool required;                                  // listed in the model's required names
  ValueBounds bounds;                             // of the innermost value
};

// One model class ("DataPoliciesCreate"), built from the schema's "data_policies_create".
struct ModelDesc {
  std::string_view class_name;
  std::string_view schema_name;
  std::span<const FieldDesc> fields;           // schema order
  bool declares_required;                      // the schema gives a "required" list
  std::span<const std::string_view> required;  // REQUIRED_PROPERTIES, schema order
};

enum class ParamLocation : std::uint8_t { path, query };

// One documented parameter of an operation (path parameters first, then query).
struct ParamDesc {
  std::string_view name;  // "policy_id"
  ParamLocation location;
  std::string_view type_text;  // docstring type word: "str", "int", "float", "bool", "list[str]"
  ValueType value_type;        // innermost type (never model)
  bool is_list;                // sent as repeated query keys
  bool required;
  std::string_view description;
  std::span<const std::string_view> enum_values;
  std::string_view format;
  ValueBounds bounds;
  bool comma_separated;  // one value whose items, each of value_type, are separated by commas
};

// One response the schema documents for an operation.
struct ResponseDesc {
  int status;  // 200, 201, 204, 400, ...
  std::string_view description;
  std::span<const std::string_view> media_types;  // "application/json", "text/csv", ...
  const ModelDesc* model;                         // JSON answer model, or nullptr
};

// One operation of a service: "policies_list_with_http_info".
struct OperationDesc {
  std::string_view name;          // operationId + "_with_http_info"
  std::string_view operation_id;  // "policies_list"
  std::string_view summary;
  std::string_view docstring;    // in the format the docstring parser reads
  std::string_view http_method;  // "GET", "POST", "PUT", "PATCH", "DELETE"
  std::string_view path;         // "/policies/{policy_id}/run/", relative to the base URL
  std::span<const ParamDesc> params;
  std::string_view body_param_name;  // "body", or empty when the operation takes no body
  const ModelDesc* body_model;       // nullptr when the operation takes no body
  bool body_required;
  int success_status;                          // 200, 201 or 204
  const ModelDesc* response_model;             // model of the success answer, or nullptr
  std::span<const std::string_view> produces;  // media types of the success answer
  std::span<const ResponseDesc> responses;     // every documented answer, by status
};

// One service class ("PoliciesApi") with its operations sorted by name.
struct ServiceDesc {
  std::string_view class_name;
  std::string_view tag;  // "policies"
  std::string_view description;
  std::span<const OperationDesc> operations;
};

}  // namespace vellox::api
