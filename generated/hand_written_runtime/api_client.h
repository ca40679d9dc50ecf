#pragma once
// The API client: a configuration plus the headers every request carries.
#include <map>
#include <string>

#include "generated/hand_written_runtime/configuration.h"
#include "generated/hand_written_runtime/transfer_observer.h"

namespace vellox::api {

// Header name to value, sent as given.
using HeaderMap = std::map<std::string, std::string>;

class ApiClient {
 public:
  explicit ApiClient(Configuration configuration) : configuration_(std::move(configuration)) {}

  const Configuration& configuration() const { return configuration_; }

  // Sent with every request; the caller replaces them as a whole.
  HeaderMap default_headers;

  // Told how each answer's body arrives; null for none. Not owned.
  http::TransferObserver* transfer_observer = nullptr;

 private:
  Configuration configuration_;
};

}  // namespace vellox::api
