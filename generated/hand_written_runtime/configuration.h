#pragma once
// Connection settings of one API client.
#include <string>

namespace vellox::api {

struct Configuration {
  // Base URL every operation path is appended to, e.g. "https://backup.example.com/api/".
  std::string host;
  // Verify the server certificate against the bundled CA certificates. When false the
  // certificate is not checked and nothing is printed about it.
  bool verify_ssl = true;
};

}  // namespace vellox::api
