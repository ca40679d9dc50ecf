/*
 * Builds the exception for a non-2xx answer, keeping the status, reason, raw body and headers as
 * fields beside the what() text.
 */
#include "generated/hand_written_runtime/api_exception.h"

namespace vellox::api {
namespace {

std::string describe(int status, const std::string& reason) {
  // A 404 with reason "Not Found" gives "(404)\nReason: Not Found"; an empty reason leaves just
  // "(404)".
  std::string text = "(" + std::to_string(status) + ")";
  if (!reason.empty()) text += "\nReason: " + reason;
  return text;
}

}  // namespace

ApiException::ApiException(int status_code, std::string reason_phrase, std::string body_bytes,
                           ResponseHeaders answer_headers)
    : std::runtime_error(describe(status_code, reason_phrase)),
      status(status_code),
      reason(std::move(reason_phrase)),
      body(std::move(body_bytes)),
      headers(std::move(answer_headers)) {}

}  // namespace vellox::api
