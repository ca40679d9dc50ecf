/*
 * Handles a file answer. is_attachment_expected_in_response chooses this branch, and
 * attachment_response then passes the Content-Disposition value and the body to
 * AttachmentSaver::save. It turns the saved name, or the header itself when save yields none, into
 * the response value.
 */
#include "src/request/attachment_response.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "src/catalogue/catalogue_constants.h"
#include "src/log/log_file.h"
#include "src/request/attachment_saver.h"
#include "src/request/header_text.h"
#include "src/request/request_constants.h"

namespace request {

bool is_attachment_expected_in_response(std::string_view operation_name, std::string_view media_type) {
  const bool always = std::find(API_METHODS_WITH_ATTACHMENT.begin(), API_METHODS_WITH_ATTACHMENT.end(),
                                operation_name) != API_METHODS_WITH_ATTACHMENT.end();
  // The comparison is exact, so a media type with any other spelling or added parameters counts as
  // a file answer.
  return always || media_type != catalogue::ARGUMENT_VALUE_MEDIA_TYPE_JSON;
}

std::variant<json::Value, outcome::RawBytes> attachment_response(const vellox::api::ResponseHeaders& headers,
                                                                 std::string&& body) {
  LOG_DEBUG("attachment is expected in response, checking 'Content-Disposition'");
  if (!headers.has("Content-Disposition")) {
    LOG_WARNING("attachment is expected in response yet there is no 'Content-Disposition'");
    // The caller's body is moved into the result, so the caller's string must not be used again.
    return outcome::RawBytes{std::move(body)};
  }
  const std::string content_disposition = headers.get("Content-Disposition");
  // save can throw. Both the header and the saved name pass through header_text before they go
  // into the value.
  const std::optional<std::string> name = AttachmentSaver().save(content_disposition, body);
  if (!name) return json::Value(header_text(content_disposition));
  return json::Value("attachment; filename=" + header_text(*name));
}

}  // namespace request
