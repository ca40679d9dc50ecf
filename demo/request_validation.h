#pragma once
// The schema checks a request passes before it is answered: its path parameters, its
// query parameters and its JSON body.
#include <map>
#include <optional>
#include <string>

#include "demo/demo_exchange.h"
#include "generated/hand_written_runtime/descriptors.h"
#include "src/json/value.h"

namespace vellox::demo {

// The refusal (404 for a path value, 400 for the query or the body) of the first check
// that fails; nothing when the request passes. `body` receives the parsed body: an empty
// object when the operation takes an optional body and none came, null when it takes none.
std::optional<DemoReply> validate_request(const DemoRequest& request, const api::OperationDesc& operation,
                                          std::map<std::string, std::string>& path_values, json::Value& body);

}  // namespace vellox::demo
