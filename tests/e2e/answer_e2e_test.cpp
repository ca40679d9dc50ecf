// Answers that are not files: rendering, content types, failures, connection settings,
// parameters and the log.
#include "tests/e2e/e2e_fixture.h"

namespace vellox::e2e {
namespace {

// Runs the program against the suite's test server. dir_, server_, requests() and only_request()
// come from ServerSuite.
class AnswerRuns : public ServerSuite {};

TEST_F(AnswerRuns, AJsonAnswerIsWrittenInTheRecordLayout) {
  server_->set_handler([](const RecordedRequest&) {
    return reply(200, "application/json", R"({"b": 1, "a": {"d": [1.5, "é", true], "c": null, "e": {}}})");
  });
  const ProgramRun run = dir_.run(command("policies_list"));
  EXPECT_EQ(run.err,
            "{\n"
            "    \"content_type\": \"application/json\",\n"
            "    \"response\": {\n"
            "        \"a\": {\n"
            "            \"c\": null,\n"
            "            \"d\": [\n"
            "                1.5,\n"
            "                \"\\u00e9\",\n"
            "                true\n"
            "            ],\n"
            "            \"e\": {}\n"
            "        },\n"
            "        \"b\": 1\n"
            "    },\n"
            "    \"status\": 200\n"
            "}");
  // A successful run exits with the HTTP status itself.
  EXPECT_EQ(run.exit_status, 200);
  EXPECT_EQ(run.out, "");
  const RecordedRequest sent = only_request();
  EXPECT_EQ(sent.method, "GET");
  EXPECT_EQ(sent.path, "/api/policies/");
  EXPECT_EQ(sent.header("Accept"), accept_of("application/json"));
  EXPECT_EQ(sent.header("Authorization"), "Bearer tok-123");
  // The host option carried the port.
  EXPECT_EQ(sent.header("Host"), server_->host());
}

TEST_F(AnswerRuns, TheContentTypeDecidesHowTheBodyIsRead) {
  struct Case {
    std::string content_type;  // empty: no header at all
    std::string body;
    std::string record;
  };
  // Expected outcomes per content type. A missing header reads the body as JSON and records
  // application/json. A content type with a charset parameter keeps the body as a JSON string, as
  // text/plain does. An empty JSON body is recorded as an empty string.
  const Case cases[] = {
      {"", "[1, 2]", record_text("application/json", "[\n        1,\n        2\n    ]", 200)},
      {"application/json; charset=utf-8", R"({"a": 1})",
       record_text("application/json; charset=utf-8", R"("{\"a\": 1}")", 200)},
      {"text/plain", "line\n", record_text("text/plain", R"("line\n")", 200)},
      {"application/json", "", record_text("application/json", R"("")", 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content_type);
    // A fresh working directory per case keeps runs from sharing files.
    const WorkingDirectory dir;
    // The handler captures the case by reference, which holds because each run finishes within its
    // loop iteration.
    server_->set_handler([&](const RecordedRequest&) { return reply(200, c.content_type, c.body); });
    const ProgramRun run = dir.run(command("policies_list"));
    EXPECT_EQ(run.err, c.record);
    EXPECT_EQ(run.exit_status, 200);
  }
}

TEST_F(AnswerRuns, AnApiFailureCarriesItsStatusAndBody) {
  server_->set_handler([](const RecordedRequest&) { return reply(404, "text/html", R"({"detail": "Not found."})"); });
  const ProgramRun run = dir_.run(command("policies_read", {"--policy_id", "17"}));
  // Although the header says text/html, the record shows the body as parsed JSON under
  // application/json.
  EXPECT_EQ(run.err, record_text("application/json", "{\n        \"detail\": \"Not found.\"\n    }", 404));
  // Exit statuses keep only the low eight bits, so 404 exits as 0x94 = 148.
  EXPECT_EQ(run.exit_status, 404 & 0xff);
  EXPECT_EQ(only_request().path, "/api/policies/17/");
}

TEST_F(AnswerRuns, ABodyThatIsNotUtf8IsAnInvalidValue) {
  server_->set_handler([](const RecordedRequest&) { return reply(200, "application/json", "{\"a\": \"\xff\"}"); });
  const ProgramRun run = dir_.run(command("policies_list"));
  // Position 7 is the offset of the FF byte in {"a": "\xff"}, and the record carries status 400.
  EXPECT_EQ(run.err, record_text("application/json",
                                 "\"'utf-8' codec can't decode byte 0xff in position 7: invalid start byte\"", 400));
  EXPECT_EQ(run.exit_status, 400 & 0xff);
}

TEST_F(AnswerRuns, AnUntrustedCertificateSendsNothing) {
  // Without --skip_ssl_verification the server's certificate is refused, the run ends with status
  // 500, and the server records no request.
  std::vector<std::string> arguments{"policies_list", "--host", server_->host(), "--access_token", "tok-123"};
  const ProgramRun refused = dir_.run(arguments);
  EXPECT_EQ(refused.exit_status, 500 & 0xff);
  const json::Value record = record_of(refused);
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record.find("status")->integer_digits(), "500");
  EXPECT_TRUE(requests().empty());

  // The same arguments plus the flag reach the server and get its answer.
  arguments.push_back("--skip_ssl_verification");
  server_->set_handler([](const RecordedRequest&) { return reply(200, "application/json", R"({"count": 0})"); });
  const ProgramRun reached = dir_.run(arguments);
  EXPECT_EQ(reached.out, "");
  EXPECT_EQ(reached.err, record_text("application/json", "{\n        \"count\": 0\n    }", 200));
  EXPECT_EQ(requests().size(), 1u);
}

TEST_F(AnswerRuns, AServerSlowerThanTheTimeOutEndsTheRun) {
  server_->set_handler([](const RecordedRequest&) {
    Reply late = reply(200, "application/json", R"({"late": true})");
    // The reply waits 6000 ms, far past the one-second time-out set below.
    late.delay = std::chrono::milliseconds(6000);
    return late;
  });
  std::vector<std::string> arguments = command("policies_list");
  arguments.insert(arguments.end(), {"--request_timeout", "1"});
  const ProgramRun run = dir_.run(arguments);
  // The program must end on its own, and the record's response must mention the time-out.
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exit_status, 500 & 0xff);
  const json::Value record = record_of(run);
  ASSERT_TRUE(record.is_object());
  EXPECT_TRUE(contains(record.find("response")->as_string(), "timed out")) << run.err;
}

TEST_F(AnswerRuns, ATimeOutThatIsNoNumberIsAnInvalidValue) {
  // A non-number, zero, a negative value and nan are each refused with 400. The message names the
  // option, and no request is sent.
  for (const char* timeout : {"soon", "0", "-3", "nan"}) {
    SCOPED_TRACE(timeout);
    std::vector<std::string> arguments = command("policies_list");
    arguments.insert(arguments.end(), {"--request_timeout", timeout});
    const ProgramRun run = dir_.run(arguments);
    EXPECT_EQ(run.exit_status, 400 & 0xff);
    const json::Value record = record_of(run);
    ASSERT_TRUE(record.is_object());
    EXPECT_TRUE(contains(record.find("response")->as_string(), "--request_timeout")) << run.err;
  }
  EXPECT_TRUE(requests().empty());
  // A fraction of a second is a time-out like any other.
  std::vector<std::string> arguments = command("policies_list");
  arguments.insert(arguments.end(), {"--request_timeout", "2.5"});
  EXPECT_EQ(dir_.run(arguments).exit_status, 200);
}

TEST_F(AnswerRuns, TokenCommandsSendNoAuthorization) {
  const ProgramRun run = dir_.run(command("token_create", {"--username", "admin", "--password", "pw"}, false));
  EXPECT_EQ(run.exit_status, 200);
  const RecordedRequest sent = only_request();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_FALSE(sent.has_header("Authorization"));
  EXPECT_EQ(sent.header("Accept"), accept_of("application/json"));
  // The bodies are compared after parsing, so key order and spacing do not matter.
  EXPECT_EQ(json::parse(sent.body), json::parse(R"({"username": "admin", "password": "pw"})"));
}

TEST_F(AnswerRuns, OnlyGivenQueryOptionsAreSentAndEmptyOnesStayEmpty) {
  const struct {
    std::vector<std::string> options;
    // Expected query strings. An empty value is still sent as search=, the space and & are
    // percent-encoded, and search comes before status though given after it.
    std::string query;
  } cases[] = {
      {{}, ""},
      {{"--search", ""}, "search="},
      {{"--status", "enabled", "--search", "a b&c"}, "search=a%20b%26c&status=enabled"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = dir_.run(command("policies_list", c.options));
    EXPECT_EQ(run.exit_status, 200);
    // requests() accumulates over the cases, so the last entry belongs to this run.
    ASSERT_FALSE(requests().empty());
    EXPECT_EQ(requests().back().query, c.query);
  }
}

TEST_F(AnswerRuns, BodyOptionsBuildNestedModels) {
  const ProgramRun run = dir_.run(
      command("policies_create", {"--name", "nightly", "--account_ids", "1", "2", "--schedule__frequency", "daily",
                                  "--window__start_hour", "1", "--window__duration_hours", "3", "--window__days", "mon",
                                  "--retention__daily", "7", "--dr__target_region", "eu-west-1"}));
  EXPECT_EQ(run.exit_status, 200) << run.err;
  const RecordedRequest sent = only_request();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.header("Content-Type"), "application/json");
  // Double underscores nest options into objects, and the window__ fields land inside schedule,
  // not at the top level. account_ids takes two values and becomes a list of integers, and numeric
  // fields are sent as numbers.
  EXPECT_EQ(json::parse(sent.body), json::parse(R"({
      "name": "nightly", "account_ids": [1, 2],
      "schedule": {"frequency": "daily", "window": {"start_hour": 1, "duration_hours": 3, "days": ["mon"]}},
      "retention": {"daily": 7}, "dr": {"target_region": "eu-west-1"}})"));
}

TEST_F(AnswerRuns, ARefusedBodyValueSendsNothing) {
  // "one" is no integer for account_ids, so the run is refused with 400 before anything is sent.
  const ProgramRun run = dir_.run(command(
      "policies_create", {"--name", "nightly", "--account_ids", "one", "--schedule__frequency", "daily",
                          "--window__start_hour", "1", "--window__duration_hours", "3", "--dr__target_region", "eu"}));
  EXPECT_EQ(run.exit_status, 400 & 0xff);
  EXPECT_TRUE(requests().empty());
}

TEST_F(AnswerRuns, CredentialsAreMaskedInTheLogOnly) {
  // This configuration file sets the log level to DEBUG, so the log records the parameters checked
  // below.
  dir_.write("vellox_api_client.cfg", "[logging]\nlog_level = DEBUG\n");
  server_->set_handler([](const RecordedRequest&) {
    return reply(200, "application/json", R"({"access_token": "issued-secret", "user": "admin"})");
  });
  const ProgramRun run = dir_.run(command(
      "token_create", {"--username", "admin", "--password", "pass-word-1", "--mfa_token", "mfa-code-2"}, false));
  EXPECT_EQ(run.exit_status, 200);
  // Standard error shows the answer unchanged; the server got the values in the clear.
  EXPECT_TRUE(contains(run.err, "issued-secret"));
  EXPECT_FALSE(contains(run.err, "pass-word-1"));
  EXPECT_TRUE(contains(only_request().body, "pass-word-1"));

  const std::string log = dir_.log();
  // No secret reaches the log, whether sent or received.
  for (const char* secret : {"pass-word-1", "mfa-code-2", "issued-secret"}) {
    EXPECT_FALSE(contains(log, secret)) << secret << "\n" << log;
  }
  EXPECT_TRUE(contains(log, "Query parameters: {}"));
  // Password and MFA token appear as ******** in the logged body parameters, while the username
  // stays readable.
  EXPECT_TRUE(contains(
      log, "Body parameters: {'body': {'username': 'admin', 'password': '********', 'mfa_token': '********'}}"))
      << log;
  // With no --request_timeout the logged internal time-out is 5.0.
  EXPECT_TRUE(contains(log, "Internal parameters: {'_request_timeout': 5.0, '_preload_content': False}")) << log;
  // Log lines expected for each stage of handling a command.
  for (const char* line : {"INFO:  invoke_operation", "*** CLI::Invoke ***", "Creating configuration for API service",
                           "Creating the API client with the proper headers", "Map the CLI args to query parameters",
                           "Map the CLI args to body parameters", "Invoke the API request"}) {
    EXPECT_TRUE(contains(log, line)) << line;
  }
}

TEST_F(AnswerRuns, TheTokenNeverReachesTheLog) {
  dir_.write("vellox_api_client.cfg", "[logging]\nlog_level = DEBUG\n");
  const ProgramRun run = dir_.run(command("policies_list", {"--search", "key-less"}));
  EXPECT_EQ(run.exit_status, 200);
  // The token is sent in the header but must not appear anywhere in the log.
  EXPECT_EQ(only_request().header("Authorization"), "Bearer tok-123");
  const std::string log = dir_.log();
  EXPECT_FALSE(contains(log, "tok-123")) << log;
  EXPECT_TRUE(contains(log, "Query parameters: {'search': 'key-less'}")) << log;
}

TEST_F(AnswerRuns, AHeaderValueWithALineBreakIsRefused) {
  // A CR LF inside the token is refused with 400 before any request. The error names the
  // Authorization header but not the injected text.
  const ProgramRun run = dir_.run({"policies_list", "--host", server_->host(), "--skip_ssl_verification",
                                   "--access_token", "tok\r\nX-Injected: 1"});
  EXPECT_EQ(run.exit_status, 400 & 0xff);
  EXPECT_TRUE(contains(run.err, "Authorization"));
  EXPECT_FALSE(contains(run.err, "X-Injected"));
  EXPECT_TRUE(requests().empty());
}

}  // namespace
}  // namespace vellox::e2e
