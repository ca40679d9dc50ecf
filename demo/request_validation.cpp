/*
 * Runs the schema checks for one request in a fixed order: path values, then query, then body. It
 * returns the reply of the first that fails, so a bad path value answers 404 even when the query
 * or body is also wrong.
 */
#include "demo/request_validation.h"

#include <exception>

#include "demo/schema_checks.h"
#include "demo/text_case.h"
#include "src/json/json.h"

namespace vellox::demo {

std::optional<DemoReply> validate_request(const DemoRequest& request, const api::OperationDesc& operation,
                                          std::map<std::string, std::string>& path_values, json::Value& body) {
  for (const api::ParamDesc& param : operation.params) {
    if (param.location != api::ParamLocation::path) continue;
    // operator[] inserts an empty text for a path parameter with no value, and that text is
    // checked like any other.
    if (!check_path_value(path_values[std::string(param.name)], param).empty()) {
      return detail_reply(404, "Not found.");
    }
  }
  if (auto errors = check_query(request.query, operation); !errors.empty()) {
    return detail_reply(400, "Invalid query parameters.", errors);
  }
  // Returns before touching body when the operation takes none.
  if (operation.body_model == nullptr) return std::nullopt;
  // A body of only whitespace counts as absent.
  if (trim(request.body).empty()) {
    if (operation.body_required) {
      return detail_reply(400, "A JSON body is required.", {{"body", "This field is required."}});
    }
    body = json::Value(json::Value::Object{});
    return std::nullopt;
  }
  try {
    body = json::parse(request.body);
  } catch (const std::exception& error) {
    return detail_reply(400, std::string("The body is not valid JSON: ") + error.what(), {{"body", "Not valid JSON."}});
  }
  if (auto errors = check_body(body, *operation.body_model); !errors.empty()) {
    return detail_reply(400, "Invalid body.", errors);
  }
  return std::nullopt;
}

}  // namespace vellox::demo
