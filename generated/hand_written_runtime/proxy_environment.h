#pragma once
// The HTTP proxy that an https request goes through, chosen from the environment the way
// libcurl chooses it:
//   - the proxy: `https_proxy`, else `HTTPS_PROXY`, else `all_proxy`, else `ALL_PROXY`; the
//     first one that holds a value decides (an empty variable counts as not set);
//   - it is bypassed when `no_proxy` (else `NO_PROXY`) is "*", or when one of its entries
//     (separated by commas or white space) matches the host: a name matches itself and its
//     subdomains, letter case ignored, a leading dot ignored ("example.com" and
//     ".example.com" match "api.example.com" but not "badexample.com"); an IP address
//     matches the same address, or with "/bits" every address of that network.
// The proxy value is "[http://][user[:password]@]host[:port]", port 1080 when none is
// written; credentials are percent-decoded and sent as Basic proxy authorisation.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vellox::api::http {

struct ProxySetting {
  std::string host;  // IPv6 without brackets
  unsigned short port = 1080;
  std::optional<std::string> user;
  std::optional<std::string> password;
};

// Looks up one environment variable; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The proxy for a request to `host`, or nothing for a direct connection. Throws
// std::runtime_error for a proxy value that cannot be used (another scheme than http, a bad
// host or port); the message never repeats the value.
std::optional<ProxySetting> proxy_for(std::string_view host, const EnvironmentLookup& environment);

// Whether the `no_proxy` list exempts `host` from the proxy.
bool bypasses_proxy(std::string_view host, std::string_view no_proxy);

// Reads a proxy value as described above.
ProxySetting parse_proxy(std::string_view value);

}  // namespace vellox::api::http
