/*
 * Turns a call with named arguments into one HTTPS request and its result. Service::call finds the
 * operation by name. prepare checks every argument against the operation's descriptor and turns
 * parameter values into canonical texts. build_url fills the path template and appends the query
 * parameters, and http::perform then sends the request with the client's configuration and default
 * headers. All checking happens in prepare and build_url, before perform is reached, so a refused
 * value never reaches the network. A status outside 2xx becomes an ApiException; otherwise the raw
 * body, status and headers are moved into an ApiResult.
 */
#include "generated/hand_written_runtime/service.h"

#include <cmath>
#include <map>
#include <optional>

#include "generated/hand_written_runtime/api_exception.h"
#include "generated/hand_written_runtime/ascii_case.h"
#include "generated/hand_written_runtime/body_writer.h"
#include "generated/hand_written_runtime/http_transport.h"
#include "generated/hand_written_runtime/url_encoding.h"
#include "generated/hand_written_runtime/value_conversion.h"
#include "src/common/failures.h"
#include "src/json/json.h"

namespace vellox::api {
namespace {

// These reserved argument names are handled before the documented parameters are searched, so a
// schema parameter with the same name is never reached.
constexpr std::string_view kRequestTimeout = "_request_timeout";
constexpr std::string_view kPreloadContent = "_preload_content";

// Parameters are keyed by descriptor pointer, so a repeated argument replaces the earlier one.
// `body` points into the caller's arguments, which must outlive the prepared call.
struct PreparedCall {
  std::map<const ParamDesc*, std::vector<std::string>> params;  // canonical texts
  const Model* body = nullptr;
  double timeout_seconds = DEFAULT_REQUEST_TIMEOUT;
};

[[noreturn]] void refuse(const std::string& message) { throw vellox::InvalidValueError(message); }

const ParamDesc* find_param(const OperationDesc& operation, std::string_view name) {
  for (const ParamDesc& param : operation.params) {
    if (param.name == name) return &param;
  }
  return nullptr;
}

// A number is taken as it is. A text is passed through the same number conversion as a schema
// number parameter, and the canonical text is then read with strtod.
double timeout_from(const CallValue& value) {
  double seconds = 0;
  if (const auto* number = std::get_if<double>(&value)) {
    seconds = *number;
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    const std::string canonical = canonical_scalar_text(*text, ValueType::number, {}, {"parameter '_request_timeout'"});
    seconds = std::strtod(canonical.c_str(), nullptr);
  } else {
    refuse("Invalid value for parameter '_request_timeout': a number of seconds is expected");
  }
  // NaN, infinity, zero and negative values are refused after conversion, whichever form they
  // arrived in.
  if (!std::isfinite(seconds) || seconds <= 0) {
    refuse("Invalid value for parameter '_request_timeout': '" + std::to_string(seconds) +
           "' is not a positive number of seconds");
  }
  return seconds;
}

std::vector<std::string> param_texts(const ParamDesc& param, const CallValue& value) {
  const ValuePlace place = param_place(param);
  std::vector<std::string> texts;
  if (const auto* text = std::get_if<std::string>(&value)) {
    // A single text for a list parameter becomes a list of one. With comma_separated,
    // canonical_comma_separated_text handles the whole text, and the result is still a single
    // entry.
    texts.push_back(param.comma_separated
                        ? canonical_comma_separated_text(*text, param.value_type, rules_of(param), place)
                        : canonical_scalar_text(*text, param.value_type, rules_of(param), place));
  } else if (const auto* list = std::get_if<std::vector<std::string>>(&value)) {
    // Each list item is converted on its own, so one bad item refuses the whole call.
    if (!param.is_list) refuse("Invalid value for " + place.text + ": a list is given where one value is expected");
    for (const std::string& item : *list) {
      texts.push_back(canonical_scalar_text(item, param.value_type, rules_of(param), place));
    }
  } else {
    // A Model, number or bool is refused for a documented parameter.
    refuse("Invalid value for " + place.text + ": a text is expected");
  }
  return texts;
}

PreparedCall prepare(const OperationDesc& operation, const CallArguments& arguments) {
  PreparedCall call;
  for (const auto& [name, value] : arguments) {
    if (name == kRequestTimeout) {
      call.timeout_seconds = timeout_from(value);
    } else if (name == kPreloadContent) {
      const auto* flag = std::get_if<bool>(&value);
      // A missing bool (another type) and true are both refused; only an explicit false passes.
      if (flag == nullptr || *flag) {
        refuse("Invalid value for parameter '_preload_content': only false is supported, the body is handed over raw");
      }
    } else if (!operation.body_param_name.empty() && name == operation.body_param_name) {
      // The body is matched by model class name, not by descriptor identity.
      const auto* model = std::get_if<Model>(&value);
      if (model == nullptr || operation.body_model == nullptr ||
          model->class_name() != operation.body_model->class_name) {
        refuse("Invalid value for parameter '" + name + "' of " + std::string(operation.name) + ": a " +
               std::string(operation.body_model != nullptr ? operation.body_model->class_name : "model") +
               " is expected");
      }
      call.body = model;
    } else if (const ParamDesc* param = find_param(operation, name)) {
      call.params[param] = param_texts(*param, value);
    } else {
      refuse("Got an unexpected parameter '" + name + "' for " + std::string(operation.name));
    }
  }
  // Required parameters are checked only after every argument has been read, so the arguments may
  // come in any order.
  for (const ParamDesc& param : operation.params) {
    if (param.required && !call.params.contains(&param)) {
      refuse("Missing the required parameter '" + std::string(param.name) + "' when calling " +
             std::string(operation.name));
    }
  }
  // A body is demanded only when the operation has a body model and marks it required.
  if (operation.body_model != nullptr && operation.body_required && call.body == nullptr) {
    refuse("Missing the required parameter '" + std::string(operation.body_param_name) + "' when calling " +
           std::string(operation.name));
  }
  return call;
}

std::string build_url(const std::string& host, const OperationDesc& operation, const PreparedCall& call) {
  std::string path;
  std::string_view pattern = operation.path;
  while (!pattern.empty()) {
    const auto open = pattern.find('{');
    // With no '{', or a '{' that has no '}' after it, the rest of the pattern is copied literally
    // and the loop ends.
    const auto close = open == std::string_view::npos ? open : pattern.find('}', open);
    if (close == std::string_view::npos) {
      path += pattern;
      break;
    }
    path += pattern.substr(0, open);
    const std::string_view name = pattern.substr(open + 1, close - open - 1);
    // The placeholder is looked up by name among all of the operation's parameters, whatever their
    // location.
    const ParamDesc* param = find_param(operation, name);
    const auto given = param != nullptr ? call.params.find(param) : call.params.end();
    if (given == call.params.end() || given->second.empty()) {
      refuse("Missing the required parameter '" + std::string(name) + "' when calling " + std::string(operation.name));
    }
    // An empty segment would be merged with its neighbour by servers and proxies, and the
    // request would address the collection instead.
    if (given->second.front().empty()) {
      refuse("Invalid value for " + param_place(*param).text + ": an empty text names no resource");
    }
    // Only the first converted text fills the segment, and it is encoded as one path segment.
    path += encode_path_segment(given->second.front());
    pattern.remove_prefix(close + 1);
  }

  std::string url = host;
  if (!url.empty() && url.back() == '/' && !path.empty() && path.front() == '/') url.pop_back();
  url += path;

  char separator = '?';
  // Query parameters follow schema order, not argument order. Each list item repeats the name:
  // "?tag=a&tag=b".
  for (const ParamDesc& param : operation.params) {
    if (param.location != ParamLocation::query) continue;
    const auto given = call.params.find(&param);
    if (given == call.params.end()) continue;
    for (const std::string& text : given->second) {
      url += separator;
      url += percent_encode(param.name);
      url += '=';
      url += percent_encode(text);
      separator = '&';
    }
  }
  return url;
}

bool has_header(const HeaderMap& headers, std::string_view name) {
  for (const auto& [key, value] : headers) {
    if (equals_ignoring_case(key, name)) return true;
  }
  return false;
}

}  // namespace

// Linear search in descriptor order; the first operation with that name is called.
ApiResult Service::call(std::string_view operation_name, const CallArguments& arguments) const {
  for (const OperationDesc& operation : desc_->operations) {
    if (operation.name == operation_name) return call(operation, arguments);
  }
  // refuse is [[noreturn]], so no return value is needed after it.
  refuse("Unknown operation '" + std::string(operation_name) + "' of " + std::string(desc_->class_name));
}

ApiResult Service::call(const OperationDesc& operation, const CallArguments& arguments) const {
  const PreparedCall prepared = prepare(operation, arguments);

  http::HttpRequest request;
  request.method = std::string(operation.http_method);
  request.url = build_url(client_->configuration().host, operation, prepared);
  request.verify_tls = client_->configuration().verify_ssl;
  request.timeout_seconds = prepared.timeout_seconds;
  request.observer = client_->transfer_observer;
  // Default headers go first. A Content-Type among them suppresses the JSON one added below,
  // whatever its letter case.
  for (const auto& [name, value] : client_->default_headers) request.headers.emplace_back(name, value);
  if (prepared.body != nullptr) {
    request.has_body = true;
    // The body is sent as compact JSON of the model's given fields.
    request.body = compact_json(prepared.body->to_json());
    if (!has_header(client_->default_headers, "Content-Type")) {
      request.headers.emplace_back("Content-Type", "application/json");
    }
  }

  http::HttpResponse response = http::perform(request);
  // Every status outside 200 to 299 is thrown, with the reason, body and headers moved into the
  // exception.
  if (response.status < 200 || response.status > 299) {
    throw ApiException(response.status, std::move(response.reason), std::move(response.body),
                       std::move(response.headers));
  }
  ApiResult result;
  result.status = response.status;
  result.raw.status = response.status;
  result.raw.reason = std::move(response.reason);
  result.raw.data = std::move(response.body);
  result.headers = std::move(response.headers);
  return result;
}

}  // namespace vellox::api
