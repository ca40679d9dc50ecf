/*
 * Takes an https URL apart for the connection and the request line. parse_https_url checks the
 * scheme and cuts the authority at the first "/", "?" or "#". It refuses user info, has
 * split_host_port check the host and port, and derives the Host header value. It then builds the
 * target from the rest, without the fragment.
 */
#include "generated/hand_written_runtime/https_address.h"

#include <stdexcept>

#include "generated/hand_written_runtime/ascii_case.h"

namespace vellox::api::http {
namespace {

// Host names may use only letters, digits, "-", "." and "_"; a percent escape, for example, is
// refused.
bool name_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_';
}

// A bracketed host may use hex digits, ":" and "."; a "%" zone suffix is refused.
bool ipv6_character(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

}  // namespace

void split_host_port(std::string_view authority, unsigned short default_port, std::string& host, unsigned short& port) {
  std::string_view port_text;
  bool has_port = false;
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) throw std::runtime_error("The address's IPv6 host has no closing bracket");
    // The brackets are dropped: "[::1]:8443" gives host "::1" and port 8443.
    host = std::string(authority.substr(1, close - 1));
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') throw std::runtime_error("The address's host is not valid");
      port_text = rest.substr(1);
      has_port = true;
    }
    // At least one colon is required, so "[example]" is not taken for an IPv6 host.
    if (host.empty() || host.find(':') == std::string::npos)
      throw std::runtime_error("The address's host is not valid");
    for (char c : host) {
      if (!ipv6_character(c)) throw std::runtime_error("The address's host is not valid");
    }
  } else {
    const auto colon = authority.find(':');
    // The first colon splits, so "a:b:c" gives host "a" and port text "b:c", which then fails the
    // digit check.
    host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
      port_text = authority.substr(colon + 1);
      has_port = true;
    }
    if (host.empty()) throw std::runtime_error("The address names no host");
    for (char c : host) {
      if (!name_character(c)) throw std::runtime_error("The address's host is not valid");
    }
  }
  port = default_port;
  // "host:" with nothing after the colon keeps the default port.
  if (!has_port || port_text.empty()) return;
  unsigned long value = 0;
  for (char c : port_text) {
    // Checking before each multiply stops a long run of digits from overflowing: "655360" throws
    // at its last digit.
    if (c < '0' || c > '9' || value > 65535)
      throw std::runtime_error("The address's port is not a number from 1 to 65535");
    value = value * 10 + static_cast<unsigned long>(c - '0');
  }
  if (value == 0 || value > 65535) throw std::runtime_error("The address's port is not a number from 1 to 65535");
  port = static_cast<unsigned short>(value);
}

HttpsAddress parse_https_url(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (!starts_with_ignoring_case(url, kScheme)) throw std::runtime_error("Only https addresses are supported");
  url.remove_prefix(kScheme.size());
  const auto authority_end = url.find_first_of("/?#");
  const std::string_view authority = url.substr(0, authority_end);
  if (authority.find('@') != std::string_view::npos) {
    throw std::runtime_error("The address holds credentials before its host; they are never sent");
  }
  HttpsAddress address;
  split_host_port(authority, 443, address.host, address.port);
  const auto port_at = authority.rfind(':');
  // "example.com:8443" stays whole, while "example.com:443" and "example.com:" become
  // "example.com". For "[::1]", which ends in "]", the inner colons are not taken for a port.
  const bool written_port = port_at != std::string_view::npos && authority.back() != ']';
  address.host_header = written_port && address.port != 443
                            ? std::string(authority)
                            : std::string(authority.substr(0, written_port ? port_at : authority.size()));

  std::string_view rest = authority_end == std::string_view::npos ? std::string_view() : url.substr(authority_end);
  rest = rest.substr(0, rest.find('#'));
  for (char c : rest) {
    const auto byte = static_cast<unsigned char>(c);
    // Spaces, control bytes, DEL and non-ASCII bytes are refused, not percent-escaped.
    if (byte <= 0x20 || byte >= 0x7f) throw std::runtime_error("The address holds a character that cannot be sent");
  }
  // "?q=1" becomes "/?q=1", and an empty rest becomes "/".
  address.target = rest.empty() || rest.front() != '/' ? "/" + std::string(rest) : std::string(rest);
  return address;
}

}  // namespace vellox::api::http
