// VELLOX_CA_BUNDLE: a server whose certificate comes from a private certificate authority
// is reached with verification on once the authority's certificate is added.
#include "demo/tls/issued_identity.h"
#include "tests/e2e/e2e_fixture.h"

namespace vellox::e2e {
namespace {

constexpr const char* kVariable = "VELLOX_CA_BUNDLE";

class TrustRuns : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    identity_ = std::make_unique<vellox::tls::IssuedIdentity>();
    server_ = std::make_unique<vellox::test::HttpsTestServer>(identity_->certificate_path(), identity_->key_path());
    server_->set_handler([](const RecordedRequest&) { return reply(200, "application/json", R"({"count": 0})"); });
  }
  static void TearDownTestSuite() {
    server_.reset();
    identity_.reset();
  }
  void SetUp() override { seen_ = server_->request_count(); }

  // The command with verification on (no --skip_ssl_verification) and `host` as the server.
  static std::vector<std::string> verified_command(const std::string& host) {
    return {"policies_list", "--host", host, "--request_timeout", "5", "--access_token", "tok-123"};
  }
  static std::string host_named(const std::string& name) { return name + ":" + std::to_string(server_->port()); }

  ProgramRun run_with(const std::vector<std::pair<std::string, std::string>>& environment,
                      const std::vector<std::string>& arguments) const {
    return dir_.run_in_environment(arguments, environment);
  }
  std::size_t requests_seen() const { return server_->request_count() - seen_; }

  static std::unique_ptr<vellox::tls::IssuedIdentity> identity_;
  static std::unique_ptr<vellox::test::HttpsTestServer> server_;
  std::size_t seen_ = 0;
  WorkingDirectory dir_;
};

std::unique_ptr<vellox::tls::IssuedIdentity> TrustRuns::identity_;
std::unique_ptr<vellox::test::HttpsTestServer> TrustRuns::server_;

const std::string kAnswerRecord = record_text("application/json", "{\n        \"count\": 0\n    }", 200);

// The run ended in a failure record of status 500 whose text is returned.
std::string failure_text(const ProgramRun& run) {
  EXPECT_EQ(run.exit_status, 500 & 0xff) << run.err;
  const json::Value record = record_of(run);
  if (!record.is_object()) return {};
  EXPECT_EQ(record.find("status")->integer_digits(), "500");
  return record.find("response")->as_string();
}

TEST_F(TrustRuns, TheServerOfAPrivateAuthorityIsReachedOnlyWithTheAuthorityAdded) {
  // Unset, and set but empty: the shipped bundle alone, which does not know the authority.
  for (const auto& environment : {std::vector<std::pair<std::string, std::string>>{},
                                  std::vector<std::pair<std::string, std::string>>{{kVariable, ""}}}) {
    SCOPED_TRACE(environment.empty() ? "unset" : "empty");
    const ProgramRun refused = run_with(environment, verified_command(server_->host()));
    EXPECT_EQ(failure_text(refused), "SSL certificate problem: unable to get local issuer certificate");
  }
  EXPECT_EQ(requests_seen(), 0u);

  // Added: reached by address and by name, with verification on.
  for (const std::string& host : {server_->host(), host_named("localhost")}) {
    SCOPED_TRACE(host);
    const ProgramRun reached = run_with({{kVariable, identity_->authority_path()}}, verified_command(host));
    EXPECT_EQ(reached.exit_status, 200);
    EXPECT_EQ(reached.err, kAnswerRecord);
  }
  EXPECT_EQ(requests_seen(), 2u);
}

TEST_F(TrustRuns, TheServersNameIsStillChecked) {
  // "127.1" reaches 127.0.0.1, but the certificate names neither it nor an address of it.
  const ProgramRun run = run_with({{kVariable, identity_->authority_path()}}, verified_command(host_named("127.1")));
  EXPECT_EQ(failure_text(run), "SSL certificate problem: hostname mismatch");
  EXPECT_EQ(requests_seen(), 0u);
}

TEST_F(TrustRuns, AFileThatCannotServeEndsTheRunBeforeAnythingIsSent) {
  const std::string content_marker = "company-internal-note-4711";
  dir_.write("notes.pem", "# " + content_marker + "\n");
  const std::string notes = (dir_.path() / "notes.pem").string();
  const std::string missing = (dir_.path() / "missing.pem").string();
  const std::pair<std::string, std::string> cases[] = {
      {missing, "VELLOX_CA_BUNDLE names '" + missing +
                    "', which cannot be read (No such file or directory); the request was not sent"},
      {notes, "VELLOX_CA_BUNDLE names '" + notes + "', which holds no PEM certificate; the request was not sent"},
  };
  for (const auto& [path, text] : cases) {
    SCOPED_TRACE(path);
    const WorkingDirectory dir;
    const ProgramRun run = dir.run_in_environment(verified_command(server_->host()), {{kVariable, path}});
    EXPECT_EQ(failure_text(run), text);
    EXPECT_EQ(run.out, "");
    // Logged like any other failure record, and never with the file's contents.
    EXPECT_TRUE(contains(dir.log(), text)) << dir.log();
    EXPECT_FALSE(contains(dir.log(), content_marker));
  }
  EXPECT_EQ(requests_seen(), 0u);
}

TEST_F(TrustRuns, WithVerificationOffTheVariableIsNotRead) {
  std::vector<std::string> arguments = verified_command(server_->host());
  arguments.push_back("--skip_ssl_verification");
  const ProgramRun run = run_with({{kVariable, (dir_.path() / "missing.pem").string()}}, arguments);
  EXPECT_EQ(run.err, kAnswerRecord);
  EXPECT_EQ(requests_seen(), 1u);
}

}  // namespace
}  // namespace vellox::e2e
