/*
 * Builds and sends one API call from a parsed command line, then turns the answer into an
 * OutcomeRecord. The connection and the Accept and Authorization headers go on the ApiClient
 * first. Query options, the body model and two internal settings are gathered into separate lists,
 * each logged with credentials masked, and then merged so that a later list overrides an earlier
 * name. The body of the answer goes to attachment_response or to ResponseDeserializer, a choice
 * made before the call.
 */
#include "src/request/invoke_operation.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "generated/hand_written_runtime/api_client.h"
#include "generated/hand_written_runtime/configuration.h"
#include "generated/hand_written_runtime/service.h"
#include "src/common/failures.h"
#include "src/log/log_file.h"
#include "src/request/attachment_response.h"
#include "src/request/header_text.h"
#include "src/request/parameter_values.h"
#include "src/request/request_constants.h"
#include "src/request/request_timeout.h"
#include "src/request/template_fill.h"
#include "src/request/transfer_progress.h"

namespace request {

namespace {

// A default-constructed value that stands for an option the parse result lacks; as a
// namespace-scope object, the reference entry returns to it stays valid after the call.
const cli::Value kAbsent{};

const cli::Value& entry(const cli::ParseResult& parse_result, std::string_view name) {
  const cli::Value* value = parse_result.find(name);
  return value != nullptr ? *value : kAbsent;
}

// True only when the option is present and holds the bool true; an absent option, or one of
// another type, counts as off.
bool flag_on(const cli::ParseResult& parse_result, std::string_view name) {
  const auto* flag = std::get_if<bool>(&entry(parse_result, name));
  return flag != nullptr && *flag;
}

// A header value must stay one header line; the HTTP layer would send a line break on.
void check_header_value(std::string_view header, const std::string& value) {
  // The explicit length 3 keeps the NUL in the set; a view built from the plain literal alone
  // would stop before it.
  if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    throw vellox::InvalidValueError("Invalid value for the " + std::string(header) +
                                    " header: it holds a line break or a NUL character");
  }
}

std::string decided_media_type(const vellox::api::OperationDesc& operation, const cli::Value& given) {
  if (!std::holds_alternative<std::monostate>(given)) return single_text(given);
  return std::string(catalogue::has_media_type_csv(operation.name) ? catalogue::ARGUMENT_VALUE_MEDIA_TYPE_CSV
                                                                   : catalogue::ARGUMENT_VALUE_MEDIA_TYPE_JSON);
}

}  // namespace

outcome::OutcomeRecord invoke_operation(const vellox::api::ServiceDesc& service,
                                        const vellox::api::OperationDesc& operation,
                                        const catalogue::ArgumentsRecord& arguments,
                                        const cli::ParseResult& parse_result) {
  LOG_INFO("*** CLI::Invoke ***");
  LOG_DEBUG("Creating configuration for API service");
  vellox::api::Configuration configuration;
  // The HTTP layer prints nothing about unverified connections, so switching
  // verification off needs no warning to be silenced.
  configuration.verify_ssl = !flag_on(parse_result, "skip_ssl_verification");
  const std::string host = single_text(entry(parse_result, "host"));
  configuration.host = fill_template(URL_API, {{"host", host}});

  LOG_DEBUG("Creating the API client with the proper headers");
  const std::string media_type = decided_media_type(operation, entry(parse_result, "media_type"));
  const std::string api_version = single_text(entry(parse_result, "api_version"));
  vellox::api::HeaderMap headers;
  // For media type "text/csv" and version "2" the value is "text/csv; version=2".
  std::string accept = fill_template(HEADER_ACCEPT, {{"media_type", media_type}, {"api_version", api_version}});
  check_header_value("Accept", accept);
  headers.emplace("Accept", std::move(accept));
  // The header is sent only when the option appears in the parse result; an absent token adds no
  // Authorization line.
  if (const cli::Value* access_token = parse_result.find("access_token")) {
    std::string authorization = fill_template(HEADER_AUTHORIZATION, {{"access_token", single_text(*access_token)}});
    check_header_value("Authorization", authorization);
    headers.emplace("Authorization", std::move(authorization));
  }
  vellox::api::ApiClient client(std::move(configuration));
  client.default_headers = std::move(headers);

  LOG_DEBUG("Map the CLI args to query parameters");
  vellox::api::CallArguments query_params;
  json::Value::Object logged_query;
  for (const catalogue::Argument& argument : arguments.query_arguments) {
    const cli::Value& value = entry(parse_result, argument.name());
    std::optional<vellox::api::CallValue> given = call_value(value);
    // call_value gives nothing for an absent value, so such a query option is neither sent nor
    // logged.
    if (!given) continue;
    logged_query.emplace_back(argument.name(), logged_value(value));
    query_params.emplace_back(argument.name(), std::move(*given));
  }
  LOG_DEBUG("Query parameters: %s", logged_parameters(logged_query));

  LOG_DEBUG("Map the CLI args to body parameters");
  catalogue::ArgumentValues body_values;
  for (const catalogue::Argument& argument : arguments.body_arguments) {
    if (const cli::Value* value = parse_result.find(argument.name())) body_values.emplace_back(argument.name(), *value);
  }
  vellox::api::CallArguments body_params;
  json::Value::Object logged_body;
  if (!body_values.empty()) {
    // Body values with no model parameter to take them mean the catalogue and the operation
    // disagree, hence a logic_error rather than a value error for the user.
    if (arguments.model_parameter == nullptr) {
      throw std::logic_error("the command has body options but its operation takes no body");
    }
    std::optional<std::pair<std::string, vellox::api::Model>> body =
        arguments.model_parameter->from_arguments(body_values);
    // from_arguments may give nothing, in which case the call carries no body parameter at all.
    if (body) {
      logged_body.emplace_back(body->first, body->second.to_json());
      body_params.emplace_back(std::move(body->first), std::move(body->second));
    }
  }
  LOG_DEBUG("Body parameters: %s", logged_parameters(logged_body));

  const double request_timeout = request_timeout_seconds(entry(parse_result, "request_timeout"));
  const bool attachment_expected = is_attachment_expected_in_response(operation.name, media_type);
  vellox::api::CallArguments internal_params;
  internal_params.emplace_back("_request_timeout", request_timeout);
  internal_params.emplace_back("_preload_content", false);
  json::Value::Object logged_internal;
  logged_internal.emplace_back("_request_timeout", json::Value(request_timeout));
  logged_internal.emplace_back("_preload_content", json::Value(false));
  LOG_DEBUG("Internal parameters: %s", logged_parameters(logged_internal));

  LOG_INFO("Invoke the API request");
  const vellox::api::Service api_service(client, service);
  // The merge order sets precedence: a body parameter replaces a query parameter of the same name,
  // and an internal setting replaces either.
  vellox::api::CallArguments request_params = std::move(query_params);
  for (auto& [name, value] : body_params) merge_parameter(request_params, std::move(name), std::move(value));
  for (auto& [name, value] : internal_params) merge_parameter(request_params, std::move(name), std::move(value));

  // The progress line, when there is one, is erased as the call returns or fails, before the
  // record is written.
  vellox::api::ApiResult result = [&] {
    // When there is no progress line the observer is set to null; the unique_ptr is destroyed as
    // the lambda returns or throws, which erases the line before anything else is printed.
    const std::unique_ptr<TransferProgress> progress = progress_on_standard_error();
    client.transfer_observer = progress.get();
    vellox::api::ApiResult answer = api_service.call(operation, request_params);
    client.transfer_observer = nullptr;
    return answer;
  }();

  const int status = result.status;
  // header_text makes the received content type valid UTF-8 so it can go into the JSON record;
  // without the header, the answer is taken as JSON.
  std::string content_type = result.headers.has("content-type")
                                 ? header_text(result.headers.get("content-type"))
                                 : std::string(catalogue::ARGUMENT_VALUE_MEDIA_TYPE_JSON);
  std::variant<json::Value, outcome::RawBytes> response;
  if (attachment_expected) {
    response = attachment_response(result.headers, std::move(result.raw.data));
  } else {
    // Only the exact type "application/json" is parsed as JSON: a header of "application/json;
    // charset=utf-8" gives the body as text.
    response = outcome::ResponseDeserializer().deserialize_owned(std::move(result.raw.data), content_type);
  }
  return outcome::Formatter().format_response(status, std::move(response), std::move(content_type));
}

}  // namespace request
