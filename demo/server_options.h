#pragma once
// The demo server's command line and its settings file.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vellox::demo {

// A command line that cannot be used; what() says why.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message) : std::runtime_error(message) {}
};

struct ServerOptions {
  int port = 0;                  // 0: a free port chosen by the system
  std::string certificate_path;  // both empty: a fresh self-signed certificate
  std::string key_path;
  std::string config_path;          // empty: looked for beside the program
  std::optional<std::string> user;  // override the settings file
  std::optional<std::string> password;
  std::size_t csv_report_bytes = 0;
  bool ready_reports = false;  // make each large report once, then serve it ready
  bool help = false;
};

// Throws UsageError.
ServerOptions parse_server_options(const std::vector<std::string>& arguments);

std::string server_usage();

struct Credentials {
  std::string user;
  std::string password;
};

// The sign-in of the demo: --user and --password where given, the rest from the settings
// file's [demo_server] section. The file is `options.config_path`, or else the first of
// demo_server.cfg beside the program and ../share/vellox_api_client/demo_server.cfg from
// it. Throws UsageError when a user name or password is missing or the file is refused.
Credentials load_credentials(const ServerOptions& options, const std::string& program_path);

}  // namespace vellox::demo
