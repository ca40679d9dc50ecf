/*
 * Builds the OutcomeRecord for each way a run can end. A received body is checked as strict UTF-8
 * and then read as JSON or kept as text. Failures become records with their own status and their
 * message text.
 */
#include "src/request/outcome_record.h"

#include <utility>

#include "generated/hand_written_runtime/api_exception.h"
#include "src/common/failures.h"
#include "src/json/utf8.h"
#include "src/log/log_file.h"

namespace outcome {

namespace {

// Turns the validator's exception into a yes or no, for callers that must not fail on a bad body.
bool decodes(std::string_view bytes) {
  try {
    utf8::validate_strict(bytes);
    return true;
  } catch (const vellox::InvalidValueError&) {
    return false;
  }
}

}  // namespace

json::Value ResponseDeserializer::deserialize(std::string_view body, std::string_view content_type) const {
  // Validation comes first, so a body that is not UTF-8 raises even when its content type would
  // have kept it as text.
  utf8::validate_strict(body);
  if (content_type != catalogue::ARGUMENT_VALUE_MEDIA_TYPE_JSON) return json::Value(std::string(body));
  try {
    return json::parse(body);
  } catch (const json::ParseError& error) {
    LOG_ERROR("Cannot convert response into JSON. Reason: %s", error.what());
    return json::Value(std::string(body));
  }
}

json::Value ResponseDeserializer::deserialize_owned(std::string&& body, std::string_view content_type) const {
  // Moving into a local empties the caller's string, so the body lives only as long as this call
  // needs it.
  std::string taken = std::move(body);
  if (content_type != catalogue::ARGUMENT_VALUE_MEDIA_TYPE_JSON) {
    utf8::validate_strict(taken);
    return json::Value(std::move(taken));
  }
  return deserialize(taken, content_type);  // the body is freed on return, once read
}

OutcomeRecord Formatter::_format(int status, std::variant<json::Value, RawBytes> response,
                                 std::string content_type) const {
  return OutcomeRecord{status, std::move(content_type), std::move(response)};
}

OutcomeRecord Formatter::format_response(int status, std::variant<json::Value, RawBytes> response,
                                         std::string content_type) const {
  return _format(status, std::move(response), std::move(content_type));
}

OutcomeRecord Formatter::format_api_exception(const vellox::api::ApiException& error) const {
  // A failure answer whose body is not UTF-8 still gets its record: the body is kept as
  // raw bytes rather than losing the server's status.
  if (!decodes(error.body)) return _format(error.status, RawBytes{error.body});
  // deserialize uses its JSON default here, so an error body that is not JSON falls back to its
  // text.
  return _format(error.status, ResponseDeserializer().deserialize(error.body));
}

// A refused value maps to status 400 and an unexpected exception to 500, each with the exception
// message as a JSON text.
OutcomeRecord Formatter::format_value_error(const vellox::InvalidValueError& error) const {
  return _format(400, json::Value(std::string(error.what())));
}

OutcomeRecord Formatter::format_unknown_exception(const std::exception& error) const {
  return _format(500, json::Value(std::string(error.what())));
}

}  // namespace outcome
