// Choosing the proxy from the environment as libcurl does, and the https address parts.
#include "generated/hand_written_runtime/proxy_environment.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "generated/hand_written_runtime/https_address.h"

namespace vellox::api::http {
namespace {

TEST(NoProxy, MatchesNamesAsDomainsAndAddressesAsNetworks) {
  const struct {
    const char* host;
    const char* no_proxy;
    bool bypassed;
  } cases[] = {
      {"api.example.com", "*", true},
      {"example.com", "example.com", true},
      {"API.Example.COM", "example.com", true},
      {"api.example.com", "example.com", true},
      {"api.example.com", ".example.com", true},
      {"example.com", ".example.com", true},
      {"api.example.com.", "example.com", true},
      {"badexample.com", "example.com", false},
      {"example.com.org", "example.com", false},
      {"example.com", "api.example.com", false},
      {"other.org", "localhost, example.com other.org", true},
      {"other.org", "localhost,,example.com", false},
      {"other.org", "", false},
      {"other.org", "*.org", false},
      {"other.org", "a,*", false},
      {"127.0.0.1", "127.0.0.1", true},
      {"127.0.0.1", "127.0.0.2", false},
      {"127.0.0.1", "127.0.0.0/8", true},
      {"128.0.0.1", "127.0.0.0/8", false},
      {"192.168.7.9", "192.168.0.0/16", true},
      {"10.1.2.3", "10.0.0.0/33", false},
      {"127.0.0.1", "127", false},
      {"::1", "::1", true},
      {"[::1]", "::1", true},
      {"2001:db8::5", "2001:db8::/32", true},
      {"2001:db9::5", "2001:db8::/32", false},
      {"127.0.0.1", "::1", false},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(std::string(item.host) + " against '" + item.no_proxy + "'");
    EXPECT_EQ(bypasses_proxy(item.host, item.no_proxy), item.bypassed);
  }
}

TEST(ProxyFor, ReadsTheVariablesInLibcurlsOrder) {
  using Variables = std::map<std::string, std::string>;
  const struct {
    Variables variables;
    const char* proxy_host;  // nullptr: a direct connection
  } cases[] = {
      {{}, nullptr},
      {{{"https_proxy", "http://lower:1"}, {"HTTPS_PROXY", "http://upper:1"}}, "lower"},
      {{{"HTTPS_PROXY", "http://upper:1"}, {"ALL_PROXY", "http://all:1"}}, "upper"},
      {{{"all_proxy", "http://all-lower:1"}, {"ALL_PROXY", "http://all:1"}}, "all-lower"},
      {{{"ALL_PROXY", "all:1"}}, "all"},
      {{{"https_proxy", ""}, {"HTTPS_PROXY", "http://upper:1"}}, "upper"},
      {{{"https_proxy", ""}, {"HTTPS_PROXY", ""}, {"all_proxy", ""}, {"ALL_PROXY", ""}}, nullptr},
      {{{"https_proxy", "http://lower:1"}, {"no_proxy", ""}, {"NO_PROXY", "server.example"}}, nullptr},
      {{{"http_proxy", "http://plain:1"}}, nullptr},
      {{{"https_proxy", "http://lower:1"}, {"no_proxy", "server.example"}}, nullptr},
      {{{"https_proxy", "http://lower:1"}, {"NO_PROXY", "example"}}, nullptr},
      {{{"https_proxy", "http://lower:1"}, {"no_proxy", "other"}, {"NO_PROXY", "example"}}, "lower"},
  };
  for (const auto& item : cases) {
    std::string shown;
    for (const auto& [name, value] : item.variables) shown += name + "=" + value + " ";
    SCOPED_TRACE(shown);
    const auto lookup = [&](const char* name) -> const char* {
      const auto found = item.variables.find(name);
      return found == item.variables.end() ? nullptr : found->second.c_str();
    };
    const std::optional<ProxySetting> proxy = proxy_for("server.example", lookup);
    ASSERT_EQ(proxy.has_value(), item.proxy_host != nullptr);
    if (proxy) {
      EXPECT_EQ(proxy->host, item.proxy_host);
    }
  }
}

TEST(ParseProxy, TakesHostPortAndCredentials) {
  const ProxySetting plain = parse_proxy("proxy.example");
  EXPECT_EQ(plain.host, "proxy.example");
  EXPECT_EQ(plain.port, 1080);
  EXPECT_FALSE(plain.user.has_value());

  const ProxySetting full = parse_proxy("HTTP://us%3Aer:p%40ss:word@[::1]:3128/");
  EXPECT_EQ(full.host, "::1");
  EXPECT_EQ(full.port, 3128);
  EXPECT_EQ(full.user, "us:er");
  EXPECT_EQ(full.password, "p@ss:word");

  for (const char* bad : {"socks5://proxy:1080", "https://proxy:3128", "proxy:0", "proxy:70000", "proxy:12ab",
                          "http://:3128", "http://pro xy:3128", "[::1"}) {
    SCOPED_TRACE(bad);
    try {
      parse_proxy(bad);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()).find(bad), std::string::npos) << error.what();
    }
  }
}

TEST(ParseHttpsUrl, SplitsHostPortAndTarget) {
  const struct {
    const char* url;
    const char* host;
    unsigned short port;
    const char* host_header;
    const char* target;
  } cases[] = {
      {"https://127.0.0.1:8443/api/policies/?a=1", "127.0.0.1", 8443, "127.0.0.1:8443", "/api/policies/?a=1"},
      {"https://server.example/api/", "server.example", 443, "server.example", "/api/"},
      {"HTTPS://server.example:443/api/", "server.example", 443, "server.example", "/api/"},
      {"https://server.example:/x", "server.example", 443, "server.example", "/x"},
      {"https://[::1]:9000/a/../b", "::1", 9000, "[::1]:9000", "/a/../b"},
      {"https://[::1]", "::1", 443, "[::1]", "/"},
      {"https://server.example?q=1#part", "server.example", 443, "server.example", "/?q=1"},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.url);
    const HttpsAddress address = parse_https_url(item.url);
    EXPECT_EQ(address.host, item.host);
    EXPECT_EQ(address.port, item.port);
    EXPECT_EQ(address.host_header, item.host_header);
    EXPECT_EQ(address.target, item.target);
  }
}

TEST(ParseHttpsUrl, RefusesWhatCannotBeSentWithoutRepeatingIt) {
  for (const char* url :
       {"http://server.example/", "ftp://server.example/", "https:///api/", "https://user:secret@host/",
        "https://host:0/", "https://host:65536/", "https://ho st/", "https://host/a b",
        "https://host/a\r\nX-Injected: 1", "https://[::1/", "https://[host]/", "https://host\xc3\xa9/"}) {
    SCOPED_TRACE(url);
    try {
      parse_https_url(url);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace vellox::api::http
