/*
 * Builds the outcome record from a server answer or a failure and renders it as JSON, as one-line
 * plain text, or as masked plain text for the log. Every public Formatter method goes through
 * _format, which only packs the status, the content type and the response. ResponseDeserializer
 * turns a UTF-8 body into a JSON value when the content type is JSON, and otherwise keeps it as a
 * text. A response is either a JSON value or RawBytes, and each renderer branches on that variant.
 */
#include "run/outcome_record.h"

#include "common/failures.h"
#include "generated/runtime/api_exception.h"
#include "json/utf8.h"
#include "log/log_file.h"
#include "log/url_masking.h"
#include "log/value_masking.h"

namespace outcome {

namespace {

// Tests for strict UTF-8 by catching the validator's refusal, so that the caller can keep raw
// bytes instead of failing.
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
  // A body that is not strict UTF-8 makes the validator throw here, before any parsing.
  utf8::validate_strict(body);
  // The content type must equal the JSON media type exactly; any other type keeps the body as a
  // JSON string.
  if (content_type != ARGUMENT_VALUE_MEDIA_TYPE_JSON) return json::Value(std::string(body));
  try {
    return json::parse(body);
  } catch (const json::ParseError& error) {
    LOG_ERROR("Cannot convert response into JSON. Reason: %s", error.what());
    return json::Value(std::string(body));
  }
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
  // The body has passed the same strict check above, so the UTF-8 check inside deserialize does
  // not throw here.
  return _format(error.status, ResponseDeserializer().deserialize(error.body));
}

OutcomeRecord Formatter::format_value_error(const vellox::InvalidValueError& error) const {
  // Value errors become status 400 and any other failure becomes 500, each with its message as a
  // JSON string response.
  return _format(400, json::Value(std::string(error.what())));
}

OutcomeRecord Formatter::format_unknown_exception(const std::exception& error) const {
  return _format(500, json::Value(std::string(error.what())));
}

// Only the variant is checked here: raw bytes have no JSON form.
bool has_json_form(const OutcomeRecord& record) { return std::holds_alternative<json::Value>(record.response); }

std::string render_json(const OutcomeRecord& record) {
  json::Value::Object fields;
  // The keys are added in alphabetical order: content_type, response, status.
  fields.reserve(3);
  fields.emplace_back("content_type", json::Value(record.content_type));
  // std::get throws bad_variant_access for a RawBytes record, so callers check has_json_form
  // first.
  fields.emplace_back("response", std::get<json::Value>(record.response));
  fields.emplace_back("status", json::Value::integer(record.status));
  return json::dump_pretty(json::Value(std::move(fields)));
}

namespace {

std::string plain_with(const OutcomeRecord& record, const std::string& response_text) {
  // Written as a literal with single-quoted keys, for example {'status': 200, 'content_type':
  // 'application/json', 'response': ...}.
  std::string out = "{'status': ";
  out += std::to_string(record.status);
  out += ", 'content_type': ";
  out += json::repr_text(record.content_type);
  out += ", 'response': ";
  out += response_text;
  out += "}";
  return out;
}

}  // namespace

std::string render_plain(const OutcomeRecord& record) {
  if (const auto* bytes = std::get_if<RawBytes>(&record.response)) {
    // Raw bytes are shown by repr_bytes and are not decoded.
    return plain_with(record, json::repr_bytes(bytes->data));
  }
  return plain_with(record, json::repr(std::get<json::Value>(record.response)));
}

std::string render_plain_masked(const OutcomeRecord& record) {
  if (const auto* bytes = std::get_if<RawBytes>(&record.response)) {
    // Bytes that decode as a JSON document are logged as that document, masked like a text.
    if (std::optional<json::Value> document = masking::json_document(bytes->data)) {
      return plain_with(record, json::repr(masking::masked(*document)));
    }
    // Bytes that are not a JSON document have only the URLs inside them masked.
    return plain_with(record, json::repr_bytes(masking::masked_urls(bytes->data)));
  }
  const json::Value& response = std::get<json::Value>(record.response);
  if (response.kind() == json::Value::Kind::String) {
    // A text that reads as a JSON object or array is logged as that document, masked.
    return plain_with(record, json::repr(masking::masked_text(response.as_string())));
  }
  // Any other value is masked key by key, at any depth.
  return plain_with(record, json::repr(masking::masked(response)));
}

}  // namespace outcome
