#pragma once
// A service object: one service class of the catalogue bound to an API client. An
// operation is called by name (or descriptor) with named parameters and gives back the
// result triple.
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "generated/hand_written_runtime/api_client.h"
#include "generated/hand_written_runtime/api_result.h"
#include "generated/hand_written_runtime/descriptors.h"
#include "generated/hand_written_runtime/model.h"

namespace vellox::api {

// A named parameter of a call:
// - a documented parameter: a text, or a list of texts for a list parameter (a single
//   text is taken as a list of one);
// - the body parameter ("body"): a built Model of the operation's body model;
// - "_request_timeout": seconds, as a number or as a text holding a number;
// - "_preload_content": false (the body is always handed over undecoded).
using CallValue = std::variant<std::string, std::vector<std::string>, Model, double, bool>;
using CallArguments = std::vector<std::pair<std::string, CallValue>>;

// Seconds a request may wait for the connection or for data when no time-out is given.
inline constexpr double DEFAULT_REQUEST_TIMEOUT = 60.0;

class Service {
 public:
  Service(const ApiClient& client, const ServiceDesc& desc) : client_(&client), desc_(&desc) {}

  const ServiceDesc& desc() const { return *desc_; }

  // Sends one request and returns the raw answer, the status and the headers.
  // Throws vellox::InvalidValueError before anything is sent for an unknown parameter or
  // operation name, a missing required parameter or body, or a value that is refused;
  // ApiException for an answer whose status is not 2xx; std::runtime_error when the
  // server cannot be reached, the TLS handshake fails or the time-out expires.
  ApiResult call(std::string_view operation_name, const CallArguments& arguments) const;
  ApiResult call(const OperationDesc& operation, const CallArguments& arguments) const;

 private:
  const ApiClient* client_;
  const ServiceDesc* desc_;
};

}  // namespace vellox::api
