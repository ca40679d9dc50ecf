/*
 * Decides from environment variables whether a request to a host goes through an HTTP proxy, and
 * through which one. proxy_for reads the no_proxy pair first and returns nothing when
 * bypasses_proxy matches; otherwise it takes the first non-empty proxy variable and hands it to
 * parse_proxy. bypasses_proxy parses the host once as an IP address. When it is one, every list
 * entry is compared as an address or network; otherwise every entry is compared as a domain name.
 * So a name entry never matches an address host, and an address entry never matches a name host.
 * parse_proxy removes the scheme, the path and the credentials before split_host_port reads the
 * host and port.
 */
#include "generated/hand_written_runtime/proxy_environment.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <initializer_list>
#include <stdexcept>

#include "generated/hand_written_runtime/ascii_case.h"
#include "generated/hand_written_runtime/https_address.h"

namespace vellox::api::http {
namespace {

// An IP address in network byte order: 4 bytes for IPv4, 16 for IPv6.
struct IpAddress {
  // Zero means no address was parsed; bits() treats any family other than AF_INET as 128 bits.
  int family = 0;
  unsigned char bytes[16] = {};
  unsigned bits() const { return family == AF_INET ? 32 : 128; }
};

std::optional<IpAddress> ip_address(std::string_view text) {
  // Brackets are stripped so that a URL-style "[::1]" parses as an IPv6 address.
  if (text.size() >= 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
  // A text of INET6_ADDRSTRLEN characters or more cannot be an address. The std::string copy
  // supplies the terminating NUL that inet_pton needs.
  if (text.empty() || text.size() >= INET6_ADDRSTRLEN) return std::nullopt;
  const std::string copy(text);
  IpAddress address;
  if (::inet_pton(AF_INET, copy.c_str(), address.bytes) == 1) {
    address.family = AF_INET;
    return address;
  }
  if (::inet_pton(AF_INET6, copy.c_str(), address.bytes) == 1) {
    address.family = AF_INET6;
    return address;
  }
  return std::nullopt;
}

// Compares whole bytes first, then the top `rest` bits of the next byte. For an IPv4 /20: bytes 0
// and 1 are compared, rest is 4, and mask 0xf0 is applied to byte 2. With 0 bits, every address of
// the same family matches.
bool same_network(const IpAddress& a, const IpAddress& b, unsigned bits) {
  if (a.family != b.family) return false;
  for (unsigned i = 0; i < bits / 8; ++i) {
    if (a.bytes[i] != b.bytes[i]) return false;
  }
  const unsigned rest = bits % 8;
  if (rest == 0) return true;
  const auto mask = static_cast<unsigned char>(0xff << (8 - rest));
  return (a.bytes[bits / 8] & mask) == (b.bytes[bits / 8] & mask);
}

bool entry_matches_address(std::string_view entry, const IpAddress& host) {
  // With no "/bits", the full length of the host's family is used, so only the exact address
  // matches.
  unsigned bits = host.bits();
  const auto slash = entry.find('/');
  if (slash != std::string_view::npos) {
    const std::string_view count = entry.substr(slash + 1);
    // At most three digits, so the value is at most 999 before the range check below.
    if (count.empty() || count.size() > 3) return false;
    unsigned value = 0;
    for (char c : count) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    // A prefix longer than the host's family allows, such as /33 for IPv4, makes the entry match
    // nothing.
    if (value > host.bits()) return false;
    bits = value;
    entry = entry.substr(0, slash);
  }
  // An entry that is a name rather than an address never matches an address host.
  const std::optional<IpAddress> network = ip_address(entry);
  return network && same_network(*network, host, bits);
}

bool entry_matches_name(std::string_view entry, std::string_view host) {
  if (!entry.empty() && entry.front() == '.') entry.remove_prefix(1);
  if (entry.empty()) return false;
  if (equals_ignoring_case(entry, host)) return true;
  // Suffix match on a dot boundary: for host "api.example.com" (15 characters) and entry
  // "example.com" (11), host[3] is '.' and the last 11 characters are equal, so it matches.
  // "badexample.com" has 'd' at that position and does not match.
  return host.size() > entry.size() && host[host.size() - entry.size() - 1] == '.' &&
         equals_ignoring_case(host.substr(host.size() - entry.size()), entry);
}

std::string percent_decoded(std::string_view text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    c = ascii_lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a '%' followed by two hex digits is decoded. A malformed escape such as "%4" or "%zz"
    // is kept as it stands.
    if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
      out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The first of these variables that holds a value; an empty one counts as not set.
const char* first_set(const EnvironmentLookup& environment, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const char* value = environment(name);
    // A variable that is set but empty is passed over, so the next name in the list is tried.
    if (value != nullptr && *value != '\0') return value;
  }
  return nullptr;
}

}  // namespace

bool bypasses_proxy(std::string_view host, std::string_view no_proxy) {
  // Only the whole value "*" bypasses everything. A "*" inside a list is an ordinary entry,
  // compared as a name.
  if (no_proxy == "*") return true;
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  // The trailing dot of a fully qualified name is dropped, so "example.com." is compared as
  // "example.com".
  if (!host.empty() && host.back() == '.') host.remove_suffix(1);
  const std::optional<IpAddress> address = ip_address(host);
  constexpr std::string_view kSeparators = ", \t\r\n";
  std::size_t at = 0;
  while (at < no_proxy.size()) {
    // Runs of commas and white space are skipped together, so empty entries never reach the
    // matchers.
    at = no_proxy.find_first_not_of(kSeparators, at);
    if (at == std::string_view::npos) break;
    const auto end = no_proxy.find_first_of(kSeparators, at);
    const std::string_view entry = no_proxy.substr(at, end == std::string_view::npos ? no_proxy.size() - at : end - at);
    at = end == std::string_view::npos ? no_proxy.size() : end;
    if (address ? entry_matches_address(entry, *address) : entry_matches_name(entry, host)) return true;
  }
  return false;
}

ProxySetting parse_proxy(std::string_view value) {
  const auto scheme_end = value.find("://");
  if (scheme_end != std::string_view::npos) {
    // The scheme is optional and compared without regard to case. Any scheme other than http, such
    // as https or socks5, is refused before anything else is read.
    if (!equals_ignoring_case(value.substr(0, scheme_end), "http")) {
      throw std::runtime_error("The proxy the environment names is not an http:// proxy, the only kind supported");
    }
    value.remove_prefix(scheme_end + 3);
  }
  // A path, query or fragment after the authority is cut off and ignored.
  value = value.substr(0, value.find_first_of("/?#"));
  ProxySetting proxy;
  // The last '@' splits credentials from host, so an unencoded '@' inside the password stays part
  // of it.
  const auto at = value.rfind('@');
  if (at != std::string_view::npos) {
    const std::string_view credentials = value.substr(0, at);
    // The first ':' separates user from password, so a ':' in the user name must be
    // percent-encoded. Without any ':', no password is set.
    const auto colon = credentials.find(':');
    proxy.user = percent_decoded(credentials.substr(0, colon));
    if (colon != std::string_view::npos) proxy.password = percent_decoded(credentials.substr(colon + 1));
    value.remove_prefix(at + 1);
  }
  try {
    // Port 1080 when none is written. split_host_port's own message is replaced with one that does
    // not repeat the value.
    split_host_port(value, 1080, proxy.host, proxy.port);
  } catch (const std::runtime_error&) {
    throw std::runtime_error("The proxy named in the environment has no valid host and port");
  }
  return proxy;
}

std::optional<ProxySetting> proxy_for(std::string_view host, const EnvironmentLookup& environment) {
  // The bypass is checked before the proxy value is read, so a host on the no_proxy list connects
  // directly even when the proxy value would be refused.
  const char* no_proxy = first_set(environment, {"no_proxy", "NO_PROXY"});
  if (no_proxy != nullptr && bypasses_proxy(host, no_proxy)) return std::nullopt;
  const char* proxy = first_set(environment, {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"});
  if (proxy == nullptr) return std::nullopt;
  return parse_proxy(proxy);
}

}  // namespace vellox::api::http
