// Servers that misbehave: the run still ends in one record with a fitting status.
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/raw_tls_server.h"

namespace vellox::e2e {
namespace {

using namespace std::string_literals;

// One failure record of status 500 on standard error and nothing else.
void expect_one_failure_record(const ProgramRun& run) {
  ASSERT_TRUE(run.exited) << "the program did not end by itself";
  EXPECT_EQ(run.exit_status, 500 & 0xff);
  EXPECT_EQ(run.out, "");
  const json::Value record = record_of(run);
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record.find("status")->integer_digits(), "500");
  EXPECT_EQ(record.find("content_type")->as_string(), "application/json");
  EXPECT_FALSE(record.find("response")->as_string().empty());
}

std::vector<std::string> command_for(const std::string& host, const std::string& name) {
  return {name, "--host", host, "--skip_ssl_verification", "--request_timeout", "3", "--access_token", "tok-123"};
}

TEST(ServerFaults, ABrokenAnswerEndsInOneFailureRecord) {
  const std::pair<const char*, std::string> cases[] = {
      {"closed before answering", ""},
      {"closed half-way through the body",
       "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
       "Content-Length: 100\r\n\r\n{\"a\": "},
      {"not HTTP at all", "SSH-2.0-OpenSSH_9.2\r\nProtocol mismatch.\r\n"},
      {"binary garbage", "\x00\x01\x02\xff\xfe garbage\r\n\r\n"s},
  };
  for (const auto& [what, answer] : cases) {
    SCOPED_TRACE(what);
    const RawTlsServer server(answer);
    const WorkingDirectory dir;
    const ProgramRun run = dir.run(command_for(server.host(), "policies_list"));
    expect_one_failure_record(run);
    EXPECT_EQ(server.requests(), 1);
    // A file answer that breaks off saves nothing.
    const ProgramRun report = dir.run(command_for(server.host(), "reports_audit_list"));
    expect_one_failure_record(report);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"vellox_api_client.log"});
  }
}

// An answer whose header block never ends is not complete: the HTTP layer has to notice
// that the blank line closing the headers never came.
TEST(ServerFaults, AnAnswerCutInsideItsHeadersIsAFailure) {
  const RawTlsServer server("HTTP/1.1 200 OK\r\nContent-Ty");
  const WorkingDirectory dir;
  expect_one_failure_record(dir.run(command_for(server.host(), "policies_list")));
}

TEST(ServerFaults, HugeHeadersAreRefusedWithAClearText) {
  const RawTlsServer server("HTTP/1.1 200 OK\r\nX-Padding: " + std::string(300000, 'a') +
                            "\r\nContent-Length: 2\r\n\r\n{}");
  const WorkingDirectory dir;
  const ProgramRun run = dir.run(command_for(server.host(), "policies_list"));
  expect_one_failure_record(run);
  EXPECT_EQ(record_of(run).find("response")->as_string(),
            "The answer's headers are longer than 262144 bytes; the answer was refused");
}

// A header line of 200 KB stays within the bound on the header block and is read.
TEST(ServerFaults, ALongHeaderLineWithinTheBoundIsRead) {
  const RawTlsServer server("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nX-Padding: " +
                            std::string(200 * 1024, 'a') + "\r\nContent-Length: 2\r\n\r\n{}");
  const WorkingDirectory dir;
  const ProgramRun run = dir.run(command_for(server.host(), "policies_list"));
  EXPECT_EQ(run.exit_status, 200) << run.err;
  EXPECT_EQ(run.err, record_text("application/json", "{}", 200));
}

TEST(ServerFaults, TwoDifferentContentLengthsAreAFailure) {
  const RawTlsServer server(
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}x");
  const WorkingDirectory dir;
  const ProgramRun run = dir.run(command_for(server.host(), "policies_list"));
  expect_one_failure_record(run);
  EXPECT_EQ(record_of(run).find("response")->as_string(), "The answer has conflicting Content-Length headers");
}

// The headers of an answer are those before its body: a Content-Disposition in the trailer
// of a chunked body names no file.
TEST(ServerFaults, AContentDispositionInTheTrailerIsNotObeyed) {
  const RawTlsServer server(
      "HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\nTransfer-Encoding: chunked\r\n\r\n"
      "4\r\na,b\n\r\n0\r\nContent-Disposition: attachment; filename=x.csv\r\n\r\n");
  const WorkingDirectory dir;
  const ProgramRun run = dir.run(command_for(server.host(), "reports_audit_list"));
  EXPECT_EQ(run.exit_status, 200) << run.err;
  EXPECT_TRUE(contains(run.err, "a,b")) << run.err;
  EXPECT_FALSE(contains(run.err, "x.csv")) << run.err;
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"vellox_api_client.log"});
}

constexpr const char* kLimitVariable = "VELLOX_MAX_ANSWER_BYTES";

ProgramRun run_with_limit(const WorkingDirectory& dir, const RawTlsServer& server, const std::string& command,
                          const std::string& limit) {
  return dir.run_in_environment(command_for(server.host(), command), {{kLimitVariable, limit}});
}

// A server that never ends its chunked body: the transfer stops at the limit, for a file
// answer as for any other, and nothing is saved.
TEST(AnswerLimit, AnEndlessChunkedBodyStopsAtTheLimit) {
  const std::string chunk = "1000\r\n" + std::string(0x1000, 'x') + "\r\n";
  const RawTlsServer json_server(
      "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n", chunk,
      std::size_t{64} << 20);
  const RawTlsServer file_server(
      "HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\nContent-Disposition: attachment; filename=r.csv\r\n"
      "Transfer-Encoding: chunked\r\n\r\n",
      chunk, std::size_t{64} << 20);
  const std::string text =
      "The answer's body is longer than VELLOX_MAX_ANSWER_BYTES (100000 bytes); the answer was refused";
  const std::pair<const RawTlsServer*, const char*> cases[] = {{&json_server, "policies_list"},
                                                               {&file_server, "reports_audit_list"}};
  for (const auto& [server, command] : cases) {
    SCOPED_TRACE(command);
    const WorkingDirectory dir;
    const ProgramRun run = run_with_limit(dir, *server, command, "100000");
    expect_one_failure_record(run);
    EXPECT_EQ(record_of(run).find("response")->as_string(), text);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"vellox_api_client.log"});
  }
}

// The server announces more than the limit and then sends nothing: the refusal comes from
// the announcement, before any of the body is waited for.
TEST(AnswerLimit, AContentLengthAboveTheLimitIsRefusedBeforeTheBody) {
  const RawTlsServer server("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100001\r\n\r\n");
  const WorkingDirectory dir;
  const ProgramRun run = run_with_limit(dir, server, "policies_list", "100000");
  expect_one_failure_record(run);
  EXPECT_EQ(record_of(run).find("response")->as_string(),
            "The answer's Content-Length of 100001 bytes is above VELLOX_MAX_ANSWER_BYTES (100000 bytes); the answer "
            "was refused");
}

TEST(AnswerLimit, ABodyOfExactlyTheLimitIsRead) {
  const std::string body = "\"" + std::string(99998, 'a') + "\"";
  const std::string json_head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
  const std::string cases[] = {
      json_head + "Content-Length: 100000\r\n\r\n" + body,
      json_head + "Transfer-Encoding: chunked\r\n\r\n186a0\r\n" + body + "\r\n0\r\n\r\n",
      json_head + "Connection: close\r\n\r\n" + body,
  };
  for (const std::string& answer : cases) {
    SCOPED_TRACE(answer.substr(0, json_head.size() + 40));
    const RawTlsServer server(answer);
    const WorkingDirectory dir;
    const ProgramRun run = run_with_limit(dir, server, "policies_list", "100000");
    EXPECT_EQ(run.exit_status, 200) << run.err.substr(0, 300);
    EXPECT_EQ(run.err, record_text("application/json", body, 200));
  }
}

// A limit that is not a positive whole number ends the run before anything is sent.
TEST(AnswerLimit, ALimitThatIsNoPositiveWholeNumberSendsNothing) {
  const RawTlsServer server("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
  for (const char* limit : {"", "0", "000", "-5", "+5", "1e5", "100000 ", " 100000", "12abc", "0x100"}) {
    SCOPED_TRACE(std::string("'") + limit + "'");
    const WorkingDirectory dir;
    const ProgramRun run = run_with_limit(dir, server, "policies_list", limit);
    expect_one_failure_record(run);
    EXPECT_EQ(record_of(run).find("response")->as_string(),
              "VELLOX_MAX_ANSWER_BYTES must be a positive whole number of bytes; the request was not sent");
  }
  EXPECT_EQ(server.requests(), 0);
}

class HugeAnswers : public ServerSuite {};

TEST_F(HugeAnswers, AHugeReportIsSavedWhole) {
  // 48 MiB in chunks, with no Content-Length to size the buffer in advance.
  std::string piece(1 << 20, 'x');
  for (std::size_t i = 0; i < piece.size(); i += 64) piece[i] = '\n';
  server_->set_handler([&](const RecordedRequest&) {
    Reply big = reply(200, "text/csv", "", {{"Content-Disposition", "attachment; filename=big.csv"}});
    big.chunks.assign(48, piece);
    return big;
  });
  const ProgramRun run = dir_.run(command("reports_audit_list"));
  EXPECT_EQ(run.err, record_text("text/csv", "\"attachment; filename=big.csv\"", 200));
  EXPECT_EQ(std::filesystem::file_size(dir_.path() / "big.csv"), 48u * piece.size());
}

TEST_F(HugeAnswers, AHugeJsonAnswerIsRead) {
  std::string body = "[";
  for (int i = 0; i < 1000000; ++i) body += i == 0 ? "12345678" : ",12345678";
  body += "]";
  server_->set_handler([&](const RecordedRequest&) { return reply(200, "application/json", body); });
  const ProgramRun run = dir_.run(command("policies_list"));
  EXPECT_EQ(run.exit_status, 200);
  EXPECT_EQ(record_of(run).find("response")->as_array().size(), 1000000u);
}

}  // namespace
}  // namespace vellox::e2e
