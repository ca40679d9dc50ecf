#pragma once
// Names of generated classes and operations.
#include <string>
#include <string_view>

namespace vellox::codegen {

// "data_policies_create" -> "DataPoliciesCreate", "s3_repositories" -> "S3Repositories".
std::string camel_case(std::string_view snake);

// Lower-case letters, digits and single underscores, starting with a letter.
bool is_snake_case(std::string_view name);

// The operation's name in the client: operationId + "_with_http_info".
std::string operation_name(std::string_view operation_id);

// The command of an operation: its operation name with every "_with_http_info" removed,
// left to right, as the program names its commands ("jobs_with_http_info_create" ->
// "jobs_create").
std::string command_name(std::string_view operation_id);

// The service class of a resource group: "policies" -> "PoliciesApi".
std::string service_class_name(std::string_view tag);

}  // namespace vellox::codegen
