// What reaches the log and standard error when credentials take unusual shapes: values
// that are not UTF-8, values that look like options, URL passwords, secret addresses and
// answers kept as bytes.
#include "tests/e2e/e2e_fixture.h"

namespace vellox::e2e {
namespace {

class MaskingRuns : public ServerSuite {
 protected:
  // The log of this test's run must show none of these.
  void expect_not_in_log(std::initializer_list<const char*> secrets) const {
    const std::string log = dir_.log();
    for (const char* secret : secrets) EXPECT_FALSE(contains(log, secret)) << secret << "\n" << log;
  }
};

TEST_F(MaskingRuns, ACredentialValueThatIsNotUtf8IsNamedNeverQuoted) {
  struct Case {
    std::vector<std::string> arguments;
    std::string option;
    std::vector<const char*> secrets;
  };
  const std::vector<Case> cases{
      {command("token_create", {"--username", "admin", "--password", "Geheim\xe4PW9"}, false),
       "password",
       {"Geheim", "PW9"}},
      {command("accounts_create", {"--name", "n", "--cloud", "aws", "--account_number", "1", "--discovery__enabled",
                                   "true", "--secret_access_key", "bad\xffKEY77"}),
       "secret_access_key",
       {"bad", "KEY77"}},
  };
  for (const Case& run_case : cases) {
    WorkingDirectory dir;
    const ProgramRun run = dir.run(run_case.arguments);
    EXPECT_EQ(run.exit_status, 400 & 0xff) << run.err;
    EXPECT_TRUE(contains(run.err, "'" + run_case.option + "'")) << run.err;
    EXPECT_TRUE(contains(run.err, "the value is not valid UTF-8")) << run.err;
    const std::string log = dir.log();
    for (const char* secret : run_case.secrets) {
      EXPECT_FALSE(contains(run.err, secret)) << secret << "\n" << run.err;
      EXPECT_FALSE(contains(log, secret)) << secret << "\n" << log;
    }
  }
  EXPECT_TRUE(requests().empty());
}

TEST_F(MaskingRuns, AByteAnswerThatIsAJsonDocumentIsMaskedLikeAText) {
  server_->set_handler([](const RecordedRequest&) {
    return reply(200, "application/json", R"({"access_token": "vxa_ACCESS1", "refresh_token": "vxr_REFRESH2"})");
  });
  const ProgramRun run = dir_.run(
      command("token_create",
              {"--username", "admin", "--password", "pw-3", "--media_type", "application/json; charset=utf-8"}, false));
  EXPECT_EQ(run.exit_status, 200);
  // Standard error keeps the raw answer; only the log is masked.
  EXPECT_TRUE(contains(run.err, "'response': b'")) << run.err;
  EXPECT_TRUE(contains(run.err, "vxa_ACCESS1")) << run.err;
  expect_not_in_log({"vxa_ACCESS1", "vxr_REFRESH2", "pw-3"});
  EXPECT_TRUE(contains(dir_.log(), "'response': {'access_token': '********', 'refresh_token': '********'}"))
      << dir_.log();
}

TEST_F(MaskingRuns, ValuesThatLookLikeOptionsAndTheColourFlag) {
  for (const std::string& token : {std::string("-987654"), std::string("-my secret phrase")}) {
    WorkingDirectory dir;
    // "-c" is the colour flag, never the beginning of a credential option.
    const ProgramRun run = dir.run({"-c", "policies_list", "--host", server_->host(), "--skip_ssl_verification",
                                    "--request_timeout", "5", "-c", "--access_token", token});
    EXPECT_EQ(run.exit_status, 200) << run.err;
    const std::string log = dir.log();
    EXPECT_FALSE(contains(log, token.substr(1))) << log;
    EXPECT_TRUE(contains(log, "'-c', 'policies_list', '--host'")) << log;
    EXPECT_TRUE(contains(log, "'-c', '--access_token', '********']")) << log;
  }
  const std::vector<RecordedRequest> sent = requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer -987654");
  EXPECT_EQ(sent[1].header("Authorization"), "Bearer -my secret phrase");
}

TEST_F(MaskingRuns, SecretAddressesAndUrlPasswords) {
  dir_.write("vellox_api_client.cfg", "[logging]\nlog_level = DEBUG\n");
  server_->set_handler([](const RecordedRequest&) {
    return reply(200, "application/json",
                 R"({"webhook_enabled": true, "webhook_url": "https://hooks.example/ANSWERHOOK",)"
                 R"( "note": "relay http://relay:RELAYPASS@relay.example:25/x"})");
  });
  const ProgramRun run = dir_.run(
      command("settings_notifications_update",
              {"--webhook__url", "https://hooks.example/T0/WEBHOOKPATH", "--slack__webhook_url",
               "https://hooks.slack.example/SLACKPATH", "--webhook__signing_secret", "SIGNING9", "--email__enabled",
               "true", "--email__recipients", "ops@example.com", "--smtp__server", "smtp.example"}));
  EXPECT_TRUE(contains(only_request().body, "WEBHOOKPATH")) << only_request().body;
  expect_not_in_log({"WEBHOOKPATH", "SLACKPATH", "SIGNING9", "ANSWERHOOK", "RELAYPASS"});
  const std::string log = dir_.log();
  EXPECT_TRUE(contains(log, "'webhook_enabled': True")) << log;
  EXPECT_TRUE(contains(log, "http://relay:********@relay.example:25/x")) << log;
  EXPECT_EQ(run.exit_status, 200) << run.err;

  WorkingDirectory proxy_dir;
  const ProgramRun proxy_run = proxy_dir.run(
      command("workers_register_create", {"--name", "w", "--hostname", "h", "--region", "eu", "--registration_token",
                                          "REGTOKEN", "--proxy__url", "http://user:PROXYPASS@proxy:3128"}));
  EXPECT_EQ(proxy_run.exit_status, 200) << proxy_run.err;
  const std::string proxy_log = proxy_dir.log();
  EXPECT_FALSE(contains(proxy_log, "PROXYPASS")) << proxy_log;
  EXPECT_FALSE(contains(proxy_log, "REGTOKEN")) << proxy_log;
  EXPECT_TRUE(contains(proxy_log, "'http://user:********@proxy:3128'")) << proxy_log;
}

}  // namespace
}  // namespace vellox::e2e
