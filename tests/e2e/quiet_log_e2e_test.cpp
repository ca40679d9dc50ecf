// A plain run logs its own story and nothing else: no warning about the generated models
// (every model of the schema knows its required fields, an empty list included).
#include <regex>

#include "tests/e2e/e2e_fixture.h"

namespace vellox::e2e {
namespace {

class QuietLogRuns : public ServerSuite {};

struct LogMessage {
  std::string level;
  std::string text;  // the first line of the message
};

// The messages of a log: a line that opens with the timestamp begins one, other lines
// continue the one before.
std::vector<LogMessage> messages_of(const std::string& log) {
  static const std::regex kLine(
      R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3}:\[\d+\] ([A-Z]+):  [A-Za-z_0-9]+\([^:()]+:\d+\)  (.*)$)");
  std::vector<LogMessage> messages;
  std::size_t start = 0;
  while (start < log.size()) {
    const std::size_t end = std::min(log.find('\n', start), log.size());
    const std::string line = log.substr(start, end - start);
    std::smatch match;
    if (std::regex_match(line, match, kLine)) messages.push_back({match[1], match[2]});
    start = end + 1;
  }
  return messages;
}

TEST_F(QuietLogRuns, APlainRunLogsOnlyItsOwnSteps) {
  server_->set_handler(
      [](const RecordedRequest&) { return reply(200, "application/json", R"({"count": 0, "results": []})"); });
  struct Case {
    std::string command;
    std::vector<std::string> options;
  };
  // A listing, and a command whose body models nest (expanded at every start anyway).
  const std::vector<Case> cases = {
      {"policies_list", {}},
      {"policies_create", {"--name", "Nightly", "--account_ids", "1", "--schedule__frequency", "daily"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    WorkingDirectory dir;
    const ProgramRun run = dir.run(command(c.command, c.options));
    ASSERT_TRUE(run.exited) << run.err;
    const std::vector<LogMessage> messages = messages_of(dir.log());
    const std::vector<std::string> expected_kinds = {"*** CLI::Start*** ",
                                                     "'vellox_api_client.cfg' doesn't exist, continue...",
                                                     "Request: ",
                                                     "*** CLI::Invoke ***",
                                                     "Invoke the API request",
                                                     "Response: ",
                                                     "*** CLI::End ***"};
    std::vector<std::string> kinds;
    for (const LogMessage& message : messages) {
      EXPECT_EQ(message.level, "INFO") << message.text;
      std::string kind = message.text;
      for (const std::string& prefix : {std::string("Request: "), std::string("Response: ")}) {
        if (kind.rfind(prefix, 0) == 0) kind = prefix;
      }
      kinds.push_back(kind);
    }
    EXPECT_EQ(kinds, expected_kinds) << dir.log();
  }
}

}  // namespace
}  // namespace vellox::e2e
