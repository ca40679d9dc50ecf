#pragma once
// The two collections of the generated API client that the program walks, and its API
// version. The tables behind them are generated from the API schema at build time.
#include <span>
#include <string_view>

#include "generated/hand_written_runtime/descriptors.h"

namespace vellox::api {

// The schema's version text ("3.2").
extern const std::string_view API_VERSION;

// Every model class, in ascending character-code order of the class names.
std::span<const ModelDesc> models();

// Every service class, in ascending character-code order of the class names.
std::span<const ServiceDesc> api();

// Look-ups by exact class name; nullptr when there is none.
const ModelDesc* find_model(std::string_view class_name);
const ServiceDesc* find_service(std::string_view class_name);

// An operation of a service by its name ("policies_list_with_http_info"); nullptr when absent.
const OperationDesc* find_operation(const ServiceDesc& service, std::string_view name);

}  // namespace vellox::api
