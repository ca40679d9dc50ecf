#include "src/run/outcome_rendering.h"

#include <optional>

#include "src/json/json.h"
#include "src/log/url_masking.h"
#include "src/log/value_masking.h"

namespace outcome {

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
    // Bytes that decode as a JSON document are logged as that document, masked like a text.
    if (std::optional<json::Value> document = masking::json_document(bytes->data)) {
      return plain_with(record, json::repr(masking::masked(*document)));
    }
    return plain_with(record, json::repr_bytes(masking::masked_urls(bytes->data)));
  }
  const json::Value& response = std::get<json::Value>(record.response);
  if (response.kind() == json::Value::Kind::String) {
    // A text that reads as a JSON object or array is logged as that document, masked.
    return plain_with(record, json::repr(masking::masked_text(response.as_string())));
  }
  return plain_with(record, json::repr(masking::masked(response)));
}

}  // namespace outcome
