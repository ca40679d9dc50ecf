#pragma once
// The outcome record as text: the JSON written to standard error, and the plain one-line
// forms for the fallback and the log. Each is written piece by piece into a chunked
// output, so that a large response goes to its file without a whole copy in memory; the
// render_ functions give the same text as one string.
#include <string>

#include "src/request/outcome_record.h"
#include "src/text/chunked_output.h"

namespace outcome {

// True when the record can be written as JSON: its response is a JSON value without a NaN
// or infinite number (raw bytes have only the plain rendering).
bool has_json_form(const OutcomeRecord& record);
// The record as JSON in the layout written to standard error; only for a record that
// has_json_form.
void write_json(vellox::text::ChunkedOutput& out, const OutcomeRecord& record);
std::string render_json(const OutcomeRecord& record);
// The one-line plain rendering: {'status': 200, 'content_type': '...', 'response': ...}.
void write_plain(vellox::text::ChunkedOutput& out, const OutcomeRecord& record);
std::string render_plain(const OutcomeRecord& record);
// The plain rendering for the log: credential values masked, also inside a text response
// that reads as a JSON document.
void write_plain_masked(vellox::text::ChunkedOutput& out, const OutcomeRecord& record);
std::string render_plain_masked(const OutcomeRecord& record);

}  // namespace outcome
