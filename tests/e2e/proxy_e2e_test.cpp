// The proxy environment: a request goes through the HTTP proxy that the environment names,
// through a CONNECT tunnel, unless no_proxy exempts the server.
#include "tests/e2e/e2e_fixture.h"
#include "tests/support/connect_proxy.h"

namespace vellox::e2e {
namespace {

using Environment = std::vector<std::pair<std::string, std::string>>;

class ProxyRuns : public ServerSuite {};

TEST_F(ProxyRuns, TheRequestGoesThroughTheProxyTheEnvironmentNames) {
  const vellox::test::ConnectProxy proxy;
  const std::string where = "127.0.0.1:" + std::to_string(proxy.port());
  const Environment cases[] = {
      {{"https_proxy", "http://" + where}},
      {{"HTTPS_PROXY", where}},
      {{"ALL_PROXY", "http://" + where + "/"}},
      // The lower-case name is read first; an exemption list that does not match changes nothing.
      {{"https_proxy", "http://" + where},
       {"HTTPS_PROXY", "http://127.0.0.1:1"},
       {"no_proxy", "example.com,10.0.0.0/8"}},
      // An empty variable counts as not set.
      {{"https_proxy", ""}, {"HTTPS_PROXY", "http://" + where}, {"no_proxy", ""}},
  };
  std::size_t tunnels = 0;
  for (const Environment& environment : cases) {
    SCOPED_TRACE(environment.back().first + "=" + environment.back().second);
    const std::size_t served = requests().size();
    const ProgramRun run = dir_.run_in_environment(command("policies_list"), environment);
    EXPECT_EQ(run.exit_status, 200) << run.err;
    ASSERT_EQ(proxy.requests().size(), ++tunnels);
    EXPECT_EQ(proxy.requests().back().target, server_->host());
    EXPECT_EQ(proxy.requests().back().authorization, "");
    EXPECT_EQ(requests().size(), served + 1);
  }
}

TEST_F(ProxyRuns, NoProxyExemptsTheServer) {
  const vellox::test::ConnectProxy proxy;
  const std::string where = "http://127.0.0.1:" + std::to_string(proxy.port());
  const Environment cases[] = {
      {{"https_proxy", where}, {"no_proxy", "127.0.0.1"}},
      {{"https_proxy", where}, {"NO_PROXY", "example.com, 127.0.0.0/8"}},
      {{"https_proxy", where}, {"no_proxy", "*"}},
      {{"https_proxy", where}, {"no_proxy", ""}, {"NO_PROXY", "127.0.0.1"}},
  };
  for (const Environment& environment : cases) {
    SCOPED_TRACE(environment.back().first + "=" + environment.back().second);
    const std::size_t served = requests().size();
    const ProgramRun run = dir_.run_in_environment(command("policies_list"), environment);
    EXPECT_EQ(run.exit_status, 200) << run.err;
    EXPECT_EQ(requests().size(), served + 1);
  }
  EXPECT_TRUE(proxy.requests().empty());
}

TEST_F(ProxyRuns, ProxyCredentialsGoToTheProxyAlone) {
  const vellox::test::ConnectProxy proxy;
  const Environment environment{
      {"https_proxy", "http://user:s%40cret%20pass@127.0.0.1:" + std::to_string(proxy.port())}};
  const ProgramRun run = dir_.run_in_environment(command("policies_list"), environment);
  EXPECT_EQ(run.exit_status, 200) << run.err;
  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_EQ(proxy.requests().front().authorization, "Basic dXNlcjpzQGNyZXQgcGFzcw==");  // user:s@cret pass
  EXPECT_FALSE(only_request().has_header("Proxy-Authorization"));
  EXPECT_FALSE(contains(dir_.log(), "cret")) << dir_.log();
  EXPECT_FALSE(contains(run.err, "cret")) << run.err;
}

TEST_F(ProxyRuns, AProxyThatRefusesTheTunnelEndsInAFailureRecord) {
  const vellox::test::ConnectProxy proxy;  // opens tunnels to 127.0.0.1 only
  const Environment environment{{"https_proxy", "http://127.0.0.1:" + std::to_string(proxy.port())}};
  std::vector<std::string> arguments = command("policies_list");
  arguments[2] = "localhost:" + std::to_string(server_->port());
  const ProgramRun run = dir_.run_in_environment(arguments, environment);
  EXPECT_EQ(run.exit_status, 500 & 0xff);
  EXPECT_TRUE(contains(run.err, "403")) << run.err;
  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_EQ(proxy.requests().front().target, "localhost:" + std::to_string(server_->port()));
  EXPECT_TRUE(requests().empty());
}

TEST_F(ProxyRuns, AProxyValueOfAnotherKindIsRefused) {
  for (const char* value : {"socks5://127.0.0.1:1080", "https://127.0.0.1:3128", "http://127.0.0.1:99999"}) {
    SCOPED_TRACE(value);
    const ProgramRun run = dir_.run_in_environment(command("policies_list"), {{"https_proxy", value}});
    EXPECT_EQ(run.exit_status, 500 & 0xff);
    EXPECT_TRUE(contains(run.err, "proxy")) << run.err;
  }
  EXPECT_TRUE(requests().empty());
}

}  // namespace
}  // namespace vellox::e2e
