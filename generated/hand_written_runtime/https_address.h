#pragma once
// An https URL taken apart into what the connection and the request line need.
#include <string>
#include <string_view>

namespace vellox::api::http {

struct HttpsAddress {
  std::string host;  // a name or an IP address, IPv6 without brackets
  unsigned short port = 443;
  std::string host_header;  // the Host header's value: as written, the port left out when 443
  std::string target;       // the path and query as given ("/" when empty), no fragment
};

// Throws std::runtime_error for anything but an https URL with a valid host and port, for
// credentials written into the URL, and for a character that cannot go on a request
// line. The message never repeats the URL.
HttpsAddress parse_https_url(std::string_view url);

// The host and port of "host", "host:port", "[v6]" or "[v6]:port"; the port stays
// `default_port` when none is written. Throws std::runtime_error when either is not valid.
void split_host_port(std::string_view authority, unsigned short default_port, std::string& host, unsigned short& port);

}  // namespace vellox::api::http
