#pragma once
// What an operation call gives back: the raw answer, the status and the headers.
#include <string>

#include "generated/hand_written_runtime/response_headers.h"

namespace vellox::api {

struct RawResponse {
  std::string data;  // the whole body, undecoded bytes
  int status = 0;
  std::string reason;  // reason phrase of the status line (may be empty with HTTP/2)
};

struct ApiResult {
  RawResponse raw;
  int status = 0;
  ResponseHeaders headers;
};

}  // namespace vellox::api
