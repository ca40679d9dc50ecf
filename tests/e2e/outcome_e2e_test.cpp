// How a run ends for a caller: an exit status that never reads as success for a failed
// call, and a record on standard error that always reads as JSON when its response is a
// text.
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/raw_tls_server.h"
#include "tests/support/python_oracle.h"

namespace vellox::e2e {
namespace {

class OutcomeRuns : public ServerSuite {};

// Statuses whose low eight bits are 0 would reach the shell as 0, the exit status of
// success; they end with 1 instead. Others keep their low eight bits.
TEST_F(OutcomeRuns, AStatusThatTheShellWouldSeeAsZeroExitsWithOne) {
  const std::pair<int, int> cases[] = {{512, 1},          {768, 1},          {256, 1},
                                       {404, 404 & 0xff}, {515, 515 & 0xff}, {299, 299 & 0xff}};
  for (const auto& [status, exit_status] : cases) {
    SCOPED_TRACE(status);
    server_->set_handler(
        [status = status](const RecordedRequest&) { return reply(status, "application/json", R"({"detail": "x"})"); });
    const ProgramRun run = dir_.run(command("policies_list"));
    EXPECT_EQ(run.exit_status, exit_status);
    const json::Value record = record_of(run);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record.find("status")->integer_digits(), std::to_string(status));
  }
}

// Only three-digit statuses from 100 on are taken: a hostile status line that would give a
// record of status 0, a negative one or one beyond 999 ends in a 500 record.
TEST(OutcomeRawRuns, StatusesOutsideTheHttpRangeAreAFailure) {
  for (const char* status : {"000", "0", "-1", "099", "1000", "99999"}) {
    SCOPED_TRACE(status);
    const RawTlsServer server(std::string("HTTP/1.1 ") + status +
                              " X\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
    const WorkingDirectory dir;
    const ProgramRun run = dir.run({"policies_list", "--host", server.host(), "--skip_ssl_verification",
                                    "--request_timeout", "3", "--access_token", "tok-123"});
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.exit_status, 500 & 0xff);
    const json::Value record = record_of(run);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record.find("status")->integer_digits(), "500");
  }
}

// The record read back by Python's json module, the way a script reads it; gives the
// response's ASCII repr, or what Python said when it could not read the record.
std::string response_as_python_reads_it(const std::string& record) {
  return vellox::test::ask_python_oracle("tests/e2e/record_oracle.py", {record})[0];
}

TEST_F(OutcomeRuns, AnInvalidValueThatIsNotUtf8IsStillAJsonRecord) {
  const ProgramRun run = dir_.run(command("policies_list", {"--search",
                                                            "\xff\xfe"
                                                            "ab"}));
  EXPECT_EQ(run.exit_status, 400 & 0xff);
  EXPECT_TRUE(requests().empty());
  ASSERT_EQ(run.err.substr(0, 1), "{");
  EXPECT_TRUE(contains(run.err, "\\udcff\\udcfeab")) << run.err;
  EXPECT_TRUE(contains(response_as_python_reads_it(run.err), "\\udcff\\udcfeab")) << run.err;
  const json::Value record = record_of(run);
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record.find("status")->integer_digits(), "400");
  EXPECT_EQ(record.find("content_type")->as_string(), "application/json");
  // The log keeps its plain rendering of the undecodable bytes.
  EXPECT_TRUE(contains(dir_.log(), "\\xff\\xfeab")) << dir_.log();
}

}  // namespace
}  // namespace vellox::e2e
