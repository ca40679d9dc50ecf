// Path values address the resource they name: a value made only of dots is sent encoded,
// never as a dot segment that the HTTP layer or the server would resolve away.
#include "tests/e2e/e2e_fixture.h"

namespace vellox::e2e {
namespace {

class PathValueRuns : public ServerSuite {};

TEST_F(PathValueRuns, DotValuesStayInTheirOwnSegment) {
  struct Case {
    std::string command;
    std::string option;
    std::string value;
    std::string method;
    std::string path;
  };
  const std::vector<Case> cases = {
      {"resource_control_delete", "--resource_id", "..", "DELETE", "/api/resource_control/%2E%2E/"},
      {"freezer_read", "--snapshot_id", ".", "GET", "/api/freezer/%2E/"},
      {"freezer_read", "--snapshot_id", "...", "GET", "/api/freezer/%2E%2E%2E/"},
      {"freezer_read", "--snapshot_id", "v1.2", "GET", "/api/freezer/v1.2/"},
      {"freezer_read", "--snapshot_id", "../..", "GET", "/api/freezer/..%2F../"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " " + c.value);
    seen_ = server_->request_count();
    const ProgramRun run = dir_.run(command(c.command, {c.option, c.value}));
    EXPECT_EQ(run.exit_status, 200) << run.err;
    const RecordedRequest sent = only_request();
    EXPECT_EQ(sent.method, c.method);
    EXPECT_EQ(sent.path, c.path);
  }
}

// An empty value would leave an empty segment, which servers and proxies merge away.
TEST_F(PathValueRuns, AnEmptyPathValueIsRefusedBeforeAnythingIsSent) {
  const ProgramRun run = dir_.run(command("resource_control_delete", {"--resource_id", ""}));
  EXPECT_EQ(run.exit_status, 400 & 0xff);
  const json::Value record = record_of(run);
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record.find("status")->integer_digits(), "400");
  EXPECT_TRUE(contains(record.find("response")->as_string(), "resource_id")) << run.err;
  EXPECT_TRUE(requests().empty());
}

}  // namespace
}  // namespace vellox::e2e
