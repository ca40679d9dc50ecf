#pragma once
// The failure raised for every answer whose status is not 2xx.
#include <stdexcept>
#include <string>

#include "generated/hand_written_runtime/response_headers.h"

namespace vellox::api {

class ApiException : public std::runtime_error {
 public:
  ApiException(int status, std::string reason, std::string body, ResponseHeaders headers);

  int status;
  std::string reason;
  std::string body;  // raw bytes of the answer body
  ResponseHeaders headers;
};

}  // namespace vellox::api
