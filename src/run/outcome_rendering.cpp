/*
 * Writes the outcome record as text into a ChunkedOutput, piece by piece, in the JSON layout, the
 * plain form and the masked plain form. Each render_ function collects the same pieces into one
 * string through written_whole. Both plain forms share the head that write_plain_head writes and
 * differ only in how they append the response.
 */
#include "src/run/outcome_rendering.h"

#include <string>

#include "src/json/json.h"
#include "src/log/value_masking.h"

namespace outcome {

namespace {

using vellox::text::ChunkedOutput;

// Runs one of this file's writers into a collecting output, so that each string form comes from
// the same code as its streamed form.
std::string rendered(void (*write)(ChunkedOutput&, const OutcomeRecord&), const OutcomeRecord& record) {
  return vellox::text::written_whole([&](ChunkedOutput& out) { write(out, record); });
}

void write_plain_head(ChunkedOutput& out, const OutcomeRecord& record) {
  out.append("{'status': ");
  out.append(std::to_string(record.status));
  out.append(", 'content_type': ");
  json::append_repr_text(out, record.content_type);
  // Leaves the braces open; each caller appends the response and the closing brace.
  out.append(", 'response': ");
}

}  // namespace

bool has_json_form(const OutcomeRecord& record) {
  const auto* response = std::get_if<json::Value>(&record.response);
  // Both tests must pass: the response must hold a JSON value, and that value must pass the json
  // library's own form test.
  return response != nullptr && json::has_json_form(*response);
}

void write_json(ChunkedOutput& out, const OutcomeRecord& record) {
  // The record's keys, already in their sorted order, each a member at depth 1.
  out.append("{\n    \"content_type\": ");
  json::write_pretty(out, json::Value(record.content_type));
  out.append(",\n    \"response\": ");
  // Depth 1 indents the response's nested lines so that they sit inside the record's braces.
  json::write_pretty(out, std::get<json::Value>(record.response), 1);
  out.append(",\n    \"status\": ");
  // The status is written last, as a plain integer, keeping the sorted key order.
  out.append(std::to_string(record.status));
  out.append("\n}");
}

std::string render_json(const OutcomeRecord& record) { return rendered(write_json, record); }

void write_plain(ChunkedOutput& out, const OutcomeRecord& record) {
  write_plain_head(out, record);
  if (const auto* bytes = std::get_if<RawBytes>(&record.response)) {
    json::append_repr_bytes(out, bytes->data);
  } else {
    json::append_repr(out, std::get<json::Value>(record.response));
  }
  out.push_back('}');
}

std::string render_plain(const OutcomeRecord& record) { return rendered(write_plain, record); }

void write_plain_masked(ChunkedOutput& out, const OutcomeRecord& record) {
  write_plain_head(out, record);
  if (const auto* bytes = std::get_if<RawBytes>(&record.response)) {
    // Raw bytes are passed to the masking writer, which decides how they are shown.
    masking::append_masked_bytes_repr(out, bytes->data);
  } else if (const json::Value& response = std::get<json::Value>(record.response);
             response.kind() == json::Value::Kind::String) {
    // A text that reads as a JSON object or array is logged as that document, masked.
    masking::append_masked_text_repr(out, response.as_string());
  } else {
    // Objects, arrays and scalars are appended with credential values masked at any depth.
    masking::append_masked_repr(out, response);
  }
  out.push_back('}');
}

std::string render_plain_masked(const OutcomeRecord& record) { return rendered(write_plain_masked, record); }

}  // namespace outcome
