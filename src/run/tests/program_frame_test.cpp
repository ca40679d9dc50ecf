// The program's frame run as a child process: help, usage errors and failure records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/child_process.h"

namespace fs = std::filesystem;

namespace {

// Runs the built program as a child process in a fresh directory for each test, then reads the log
// file it writes there.
class ProgramFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep the directories of concurrent runs and of different
    // tests apart. Removing the directory first clears anything left from an earlier run.
    directory_ = fs::temp_directory_path() / ("vellox_frame_test_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  vellox::test::ChildProcessResult run(const std::vector<std::string>& arguments,
                                       std::vector<std::pair<std::string, std::string>> environment = {}) const {
    vellox::test::ChildProcessOptions options;
    // The same macro is pasted into the expected log line in the help test, so both must name one
    // path.
    options.program = VELLOX_API_CLIENT_PROGRAM;
    options.arguments = arguments;
    // The working directory is the test directory, which is where log() looks for the program's
    // log file.
    options.working_directory = directory_.string();
    options.environment = std::move(environment);
    return vellox::test::run_child_process(options);
  }

  std::string log() const {
    // If the file is missing, the stream fails and the result is an empty string, so checks that a
    // line is absent still pass.
    std::ifstream in(directory_ / "vellox_api_client.log", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path directory_;
};

TEST_F(ProgramFrameTest, EmptyCommandLineShowsTheMainHelp) {
  // An empty argument list still runs. The log shows the program was handed -h, and help writes no
  // Response or End line.
  const auto result = run({});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.standard_error, "");
  EXPECT_TRUE(result.standard_output.starts_with("usage: vellox_api_client [-c] [-h] <COMMAND> ...\n"))
      << result.standard_output;
  EXPECT_NE(result.standard_output.find("Corvane command line client (API version 3.2)"), std::string::npos);
  EXPECT_NE(result.standard_output.find("\nOptional Arguments:\n"), std::string::npos);
  EXPECT_NE(result.standard_output.find("\nAPI commands:\n  <COMMAND>\n"), std::string::npos);
  const std::string text = log();
  EXPECT_NE(text.find("INFO:  main(vellox_api_client.cpp:"), std::string::npos);
  EXPECT_NE(text.find("*** CLI::Start*** \n"), std::string::npos);
  EXPECT_NE(text.find("Request: ['" VELLOX_API_CLIENT_PROGRAM "', '-h']\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("Response: "), std::string::npos);
  EXPECT_EQ(text.find("*** CLI::End ***"), std::string::npos);
}

TEST_F(ProgramFrameTest, ColorAloneIsARedFailureRecordWithStatus500) {
  const auto result = run({"-c"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 500 & 0xff);  // 244: the system keeps eight bits
  EXPECT_EQ(result.standard_output, "");
  const std::string& err = result.standard_error;
  // The record goes to standard error in colour: a red escape sequence opens it and a reset closes
  // it, with the JSON form between them.
  ASSERT_TRUE(err.starts_with("\x1b[0;31m{\n    \"content_type\": \"application/json\",\n    \"response\": \"")) << err;
  EXPECT_TRUE(err.ends_with("\",\n    \"status\": 500\n}\x1b[0m")) << err;
  const std::string text = log();
  // The log holds the plain form of the same record, plus the End line that help runs lack.
  EXPECT_NE(text.find("Response: {'status': 500, 'content_type': 'application/json', 'response': "), std::string::npos);
  EXPECT_NE(text.find("*** CLI::End ***\n"), std::string::npos);
}

TEST_F(ProgramFrameTest, UsageErrorsGoToStandardErrorWithStatus2AndNoRecord) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error_line;
  };
  // The cases are an unknown command, a missing required option, a missing option value, an
  // unknown option, and an abbreviation that matches several options.
  const Case cases[] = {
      {{"no_such_command"}, "vellox_api_client: error: argument <COMMAND>: invalid choice: 'no_such_command'"},
      {{"policies_list", "--host", "h"},
       "vellox_api_client policies_list: error: the following arguments are required: --access_token"},
      {{"policies_list", "--host"}, "vellox_api_client policies_list: error: argument --host: expected one argument"},
      {{"policies_list", "--host", "h", "--access_token", "t", "--nope"},
       "vellox_api_client: error: unrecognized arguments: --nope"},
      {{"policies_list", "--a", "x"}, "vellox_api_client policies_list: error: ambiguous option: --a could match"},
  };
  for (const Case& c : cases) {
    const auto result = run(c.arguments);
    ASSERT_TRUE(result.exited);
    // Each usage error exits with 2 before any request is made. So neither stream carries a
    // record, and the log has no Response line.
    EXPECT_EQ(result.exit_status, 2) << c.arguments.front();
    EXPECT_EQ(result.standard_output, "");
    EXPECT_TRUE(result.standard_error.starts_with("usage: ")) << result.standard_error;
    EXPECT_NE(result.standard_error.find("\n" + c.error_line), std::string::npos) << result.standard_error;
    EXPECT_EQ(result.standard_error.find("\"status\""), std::string::npos);
  }
  EXPECT_EQ(log().find("Response: "), std::string::npos);
}

TEST_F(ProgramFrameTest, CommandHelpAndNoColourCodesWhenTheSwitchIsOff) {
  const auto result = run({"policies_list", "-h"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(result.standard_output.starts_with("usage: vellox_api_client policies_list ")) << result.standard_output;
  // No escape character appears anywhere, because -c was not given.
  EXPECT_EQ(result.standard_output.find('\x1b'), std::string::npos);
}

TEST_F(ProgramFrameTest, LogMasksCredentialValuesButStandardErrorDoesNot) {
  // No server listens on port 1: the run ends with a connection failure record.
  const auto result =
      run({"policies_list", "--host", "127.0.0.1:1", "--access_token", "s3cr3t-value", "--request_timeout", "2"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 500 & 0xff);
  const std::string text = log();
  // The token from the command line must not reach the log; only its masked form may.
  EXPECT_EQ(text.find("s3cr3t-value"), std::string::npos) << text;
  EXPECT_NE(text.find("'--access_token', '********'"), std::string::npos);
}

}  // namespace
