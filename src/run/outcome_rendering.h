#pragma once
// The outcome record as text: the JSON written to standard error, and the plain one-line
// forms for the fallback and the log.
#include <string>

#include "src/request/outcome_record.h"

namespace outcome {

// The record as JSON in the layout written to standard error, or nothing when the record
// has no JSON form (its response is raw bytes).
bool has_json_form(const OutcomeRecord& record);
std::string render_json(const OutcomeRecord& record);
// The one-line plain rendering: {'status': 200, 'content_type': '...', 'response': ...}.
std::string render_plain(const OutcomeRecord& record);
// The plain rendering for the log: credential values masked, also inside a text response
// that reads as a JSON document.
std::string render_plain_masked(const OutcomeRecord& record);

}  // namespace outcome
