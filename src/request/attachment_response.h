#pragma once
// The attachment branch of a command: when its answer is expected to be a file, the
// body is saved and the outcome record names the file instead of carrying the content.
#include <string>
#include <string_view>
#include <variant>

#include "generated/hand_written_runtime/response_headers.h"
#include "src/json/value.h"
#include "src/request/outcome_record.h"

namespace request {

// Whether the answer of the operation is expected to be a file: always for the
// operations of API_METHODS_WITH_ATTACHMENT, else whenever the media type asked for is
// not exactly "application/json".
bool is_attachment_expected_in_response(std::string_view operation_name, std::string_view media_type);

// The response value of a file answer:
// - "attachment; filename=NAME" once the body is saved under NAME;
// - the Content-Disposition value itself when no name can be parsed from it;
// - the body as raw bytes (moved, not copied) when the answer has no Content-Disposition.
// Throws what AttachmentSaver::save throws when the file cannot be written.
std::variant<json::Value, outcome::RawBytes> attachment_response(const vellox::api::ResponseHeaders& headers,
                                                                 std::string&& body);

}  // namespace request
