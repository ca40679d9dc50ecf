// The progress line of a long transfer: drawn on a terminal only, and gone before the
// record is written.
#include <regex>

#include "tests/e2e/e2e_fixture.h"

namespace vellox::e2e {
namespace {

class ProgressRuns : public ServerSuite {
 protected:
  // An answer in 12 pieces of 64 KiB, 150 ms apart: some 1.8 seconds in all.
  static Reply slow_answer(std::string content_type, const std::string& piece, HeaderList headers = {}) {
    Reply slow = reply(200, std::move(content_type), "", std::move(headers));
    slow.chunks.assign(12, piece);
    slow.chunk_delay = std::chrono::milliseconds(150);
    return slow;
  }
};

// What the program wrote on its terminal before the record: one or more progress lines,
// each drawn over the last, then the erasure. Empty when the text is not of that form.
std::string progress_before(const std::string& terminal, const std::string& record) {
  if (terminal.size() < record.size() || terminal.compare(terminal.size() - record.size(), record.size(), record) != 0)
    return {};
  const std::string before = terminal.substr(0, terminal.size() - record.size());
  static const std::regex kLines(
      "(\\rReceiving [0-9.]+ [KMG]?i?B( of [0-9.]+ [KMG]?i?B \\([0-9]+%\\))? at [0-9.]+ [KMG]?i?B/s\\x1b\\[K)+"
      "\\r\\x1b\\[K");
  return std::regex_match(before, kLines) ? before : std::string();
}

TEST_F(ProgressRuns, ALongTransferShowsProgressOnATerminalAndErasesItBeforeTheRecord) {
  const std::string piece = "\"" + std::string(64 * 1024 - 3, 'p') + "\",";
  server_->set_handler([&](const RecordedRequest&) {
    Reply slow = slow_answer("application/json", piece);
    slow.chunks.front().insert(0, "[");
    slow.chunks.back().back() = ']';
    slow.chunks_with_length = true;  // the total is known: "of 768.0 KiB (N%)"
    return slow;
  });

  const ProgramRun on_terminal = dir_.run_on_terminal(command("policies_list"));
  EXPECT_EQ(on_terminal.exit_status, 200);
  // Without a terminal: the record alone, which must also end what the terminal showed.
  const ProgramRun piped = dir_.run(command("policies_list"));
  EXPECT_EQ(piped.exit_status, 200);
  ASSERT_FALSE(piped.err.empty());
  EXPECT_EQ(piped.err.front(), '{');
  EXPECT_EQ(piped.err.find_first_of("\r\x1b"), std::string::npos);
  const std::string progress = progress_before(on_terminal.err, piped.err);
  EXPECT_NE(progress, "") << on_terminal.err.substr(0, 300);
  EXPECT_TRUE(contains(progress, " of 768.0 KiB (")) << progress;
  // The log holds the same records and no trace of the progress line.
  EXPECT_FALSE(contains(dir_.log(), "Receiving"));
  EXPECT_FALSE(contains(dir_.log(), "\x1b"));
}

TEST_F(ProgressRuns, ASavedFileIsTheSameWithProgressShown) {
  std::string piece(64 * 1024, 'r');
  for (std::size_t i = 63; i < piece.size(); i += 64) piece[i] = '\n';
  server_->set_handler([&](const RecordedRequest&) {
    return slow_answer("text/csv", piece, {{"Content-Disposition", "attachment; filename=audit.csv"}});
  });
  const ProgramRun run = dir_.run_on_terminal(command("reports_audit_list"));
  const std::string record = record_text("text/csv", "\"attachment; filename=audit.csv\"", 200);
  EXPECT_EQ(run.exit_status, 200);
  EXPECT_NE(progress_before(run.err, record), "") << run.err.substr(0, 300);
  std::string expected;
  for (int i = 0; i < 12; ++i) expected += piece;
  EXPECT_EQ(dir_.read("audit.csv"), expected);
}

TEST_F(ProgressRuns, ATransferOfLessThanASecondShowsNothingOnATerminal) {
  server_->set_handler([](const RecordedRequest&) { return reply(200, "application/json", R"({"count": 0})"); });
  const ProgramRun run = dir_.run_on_terminal(command("policies_list"));
  EXPECT_EQ(run.err, record_text("application/json", "{\n        \"count\": 0\n    }", 200));
}

TEST_F(ProgressRuns, AFailureAfterProgressLeavesNoLineBeforeItsRecord) {
  // The answer outgrows the answer limit after some 1.8 seconds.
  server_->set_handler([](const RecordedRequest&) {
    Reply endless = reply(200, "application/json", "");
    endless.chunks.assign(12, std::string(64 * 1024, ' '));
    endless.chunk_delay = std::chrono::milliseconds(200);
    return endless;
  });
  const ProgramRun run =
      dir_.run_on_terminal(command("policies_list"), {{"VELLOX_MAX_ANSWER_BYTES", std::to_string(8 * 64 * 1024)}});
  EXPECT_EQ(run.exit_status, 500 & 0xff);
  const std::size_t record_at = run.err.find('{');
  ASSERT_NE(record_at, std::string::npos) << run.err;
  const std::string record = run.err.substr(record_at);
  EXPECT_NE(progress_before(run.err, record), "") << run.err.substr(0, 300);
  EXPECT_TRUE(contains(record, "The answer's body is longer than VELLOX_MAX_ANSWER_BYTES")) << record;
}

}  // namespace
}  // namespace vellox::e2e
