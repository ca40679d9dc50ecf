#pragma once
// The API as the generator understands it, read and checked from the schema.
#include <optional>
#include <string>
#include <vector>

namespace vellox::codegen {

enum class ValueKind { string, integer, number, boolean, model };

struct TypeRef {
  ValueKind kind = ValueKind::string;
  int list_depth = 0;      // 0: one value, 1: list[...], 2: list[list[...]], ...
  std::string model_name;  // schema name of the innermost model when kind is model
};

struct Field {
  std::string name;
  TypeRef type;
  std::string description;
  bool has_description = false;
  std::vector<std::string> enum_values;
  std::string format;
  std::optional<double> minimum;  // inclusive bounds of an integer or number
  std::optional<double> maximum;
  bool required = false;
};

struct Model {
  std::string schema_name;  // "data_policies_create"
  std::string class_name;   // "DataPoliciesCreate"
  std::vector<Field> fields;
  bool declares_required = false;
  std::vector<std::string> required;
};

enum class Location { path, query };

struct Param {
  std::string name;
  Location location = Location::query;
  TypeRef type;  // a scalar, or a list (depth 1) of scalars
  // A list sent as one value, its items separated by commas (style form, explode false):
  // `type` is then the item's scalar type.
  bool comma_separated = false;
  bool required = false;
  std::string description;
  std::vector<std::string> enum_values;
  std::string format;
  std::optional<double> minimum;  // inclusive bounds of an integer or number
  std::optional<double> maximum;
};

struct Response {
  int status = 0;
  std::string description;
  std::vector<std::string> media_types;
  std::string model_name;  // schema name of the JSON answer model, or empty
};

struct Operation {
  std::string operation_id;  // "policies_list"
  std::string tag;
  std::string method;  // "GET"
  std::string path;    // "/policies/{policy_id}/"
  std::string summary;
  std::string description;
  std::vector<Param> params;  // path parameters first, then query parameters, schema order within each
  std::string body_model;     // schema name, or empty
  bool body_required = false;
  std::vector<Response> responses;  // by status
  int success_status = 0;
  std::string response_model;  // schema name, or empty
  std::vector<std::string> produces;
};

struct Service {
  std::string tag;         // "policies"
  std::string class_name;  // "PoliciesApi"
  std::string description;
  std::vector<Operation> operations;  // sorted by operation name
};

struct Api {
  std::string title;
  std::string version;
  std::vector<Model> models;      // sorted by class name
  std::vector<Service> services;  // sorted by class name
};

}  // namespace vellox::codegen
