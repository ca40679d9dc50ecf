#include "run/outcome_record.h"

#include "generated/runtime/api_exception.h"
#include "common/failures.h"
#include "json/utf8.h"
#include "run/credentials.h"
#include "run/log_file.h"

namespace outcome {

namespace {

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
  utf8::validate_strict(body);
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
  return _format(error.status, ResponseDeserializer().deserialize(error.body));
}

OutcomeRecord Formatter::format_value_error(const vellox::InvalidValueError& error) const {
  return _format(400, json::Value(std::string(error.what())));
}

OutcomeRecord Formatter::format_unknown_exception(const std::exception& error) const {
  return _format(500, json::Value(std::string(error.what())));
}

bool has_json_form(const OutcomeRecord& record) { return std::holds_alternative<json::Value>(record.response); }

std::string render_json(const OutcomeRecord& record) {
  json::Value::Object fields;
  fields.reserve(3);
  fields.emplace_back("content_type", json::Value(record.content_type));
  fields.emplace_back("response", std::get<json::Value>(record.response));
  fields.emplace_back("status", json::Value::integer(record.status));
  return json::dump_pretty(json::Value(std::move(fields)));
}

namespace {

std::string plain_with(const OutcomeRecord& record, const std::string& response_text) {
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
    return plain_with(record, json::repr_bytes(bytes->data));
  }
  return plain_with(record, json::repr(std::get<json::Value>(record.response)));
}

std::string render_plain_masked(const OutcomeRecord& record) {
  if (const auto* bytes = std::get_if<RawBytes>(&record.response)) {
    return plain_with(record, json::repr_bytes(bytes->data));
  }
  const json::Value& response = std::get<json::Value>(record.response);
  if (response.kind() == json::Value::Kind::String) {
    // A text that reads as a JSON object or array is logged as that document, masked.
    const std::string& text = response.as_string();
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && (text[first] == '{' || text[first] == '[')) {
      try {
        return plain_with(record, json::repr(credentials::masked(json::parse(text))));
      } catch (const json::ParseError&) {
      }
    }
    return plain_with(record, json::repr(response));
  }
  return plain_with(record, json::repr(credentials::masked(response)));
}

}  // namespace outcome
