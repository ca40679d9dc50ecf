// A plain run logs its own steps: no warning about the generated models' required fields
// (every model of the schema has its list, an empty one included).
#include <regex>

#include "tests/e2e/e2e_fixture.h"

namespace vellox::e2e {
namespace {

class QuietLogRuns : public ServerSuite {};

// The one warning the catalogue walk keeps: a body field that holds a list of models has
// no option (its items cannot be typed on a command line), and the walk says so.
const std::regex kListOfModels(R"(Got 'list\[[A-Z][A-Za-z0-9]*\]' which is not supported)");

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
      {"policies_create",
       {"--name", "Nightly", "--account_ids", "1", "--schedule__frequency", "daily", "--dr__target_region", "eu-west-1",
        "--window__start_hour", "1", "--window__duration_hours", "4"}},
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
      if (message.level == "WARNING" && std::regex_match(message.text, kListOfModels)) continue;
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
