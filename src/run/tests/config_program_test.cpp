// The program run as a child process in a directory that holds a configuration file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/child_process.h"
#include "tests/support/https_test_server.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view MAGENTA = "\x1b[0;35m";
constexpr std::string_view YELLOW = "\x1b[0;33m";
constexpr std::string_view NO_COLOR = "\x1b[0m";

struct LogLine {
  std::string level;
  std::string message;
};

class ConfiguredProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = fs::temp_directory_path() / ("vellox_config_program_test_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(directory_);
    fs::create_directories(directory_);
  }
  void TearDown() override { fs::remove_all(directory_); }

  void write_configuration(const std::string& text) const {
    std::ofstream out(directory_ / "vellox_api_client.cfg", std::ios::binary);
    out << text;
  }

  vellox::test::ChildProcessResult run(const std::vector<std::string>& arguments) const {
    vellox::test::ChildProcessOptions options;
    options.program = VELLOX_API_CLIENT_PROGRAM;
    options.arguments = arguments;
    options.working_directory = directory_.string();
    return vellox::test::run_child_process(options);
  }

  std::vector<LogLine> log_lines() const {
    std::ifstream in(directory_ / "vellox_api_client.log", std::ios::binary);
    std::vector<LogLine> lines;
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t level_start = line.find("] ");
      const std::size_t level_end = line.find(":  ", level_start);
      const std::size_t message_start = line.find(")  ", level_end);
      if (level_start == std::string::npos || level_end == std::string::npos || message_start == std::string::npos) {
        continue;  // a message that goes on over several lines
      }
      lines.push_back({line.substr(level_start + 2, level_end - level_start - 2), line.substr(message_start + 3)});
    }
    return lines;
  }

  void remove_log() const { fs::remove(directory_ / "vellox_api_client.log"); }

  fs::path directory_;
};

TEST_F(ConfiguredProgramTest, EmptyCommandLineShowsTheMainHelpWhateverTheFileHolds) {
  const char* files[] = {
      "[arguments]\nhost = vellox.example\naccess_token = t0k\nrequest_timeout = 5\n",
      "[arguments]\nno_command_has_this = 1\nskip_ssl_verification = yes\n",
      "[logging]\nlog_level = CRITICAL\n",
      "[logging]\nlog_level = debug\n",
      "host = before any section\n",
      "[arguments]\nhost = %(missing)s\n",
      "[arguments]\nhost = caf\xe9\n",
  };
  for (const char* file : files) {
    SCOPED_TRACE(file);
    write_configuration(file);
    const vellox::test::ChildProcessResult result = run({});
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    EXPECT_NE(result.standard_output.find("Optional Arguments"), std::string::npos) << result.standard_output;
    EXPECT_NE(result.standard_output.find("API commands"), std::string::npos) << result.standard_output;
    EXPECT_EQ(result.standard_output.find('\x1b'), std::string::npos);
    EXPECT_EQ(result.standard_error, "");
  }
}

TEST_F(ConfiguredProgramTest, RequestLineShowsTheAppendedDefaultsAfterTheHelpOption) {
  write_configuration("[arguments]\nhost = vellox.example\naccess_token = t0k\nc = no\n");
  const vellox::test::ChildProcessResult result = run({});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 0);
  std::vector<std::string> messages;
  for (const LogLine& line : log_lines()) messages.push_back(line.message);
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[0], "*** CLI::Start*** ");
  EXPECT_EQ(messages[1], "Load 'vellox_api_client.cfg'");
  EXPECT_EQ(messages[2], "Request: ['" VELLOX_API_CLIENT_PROGRAM
                         "', '-h', '--host', 'vellox.example', '--access_token', '********']");
}

TEST_F(ConfiguredProgramTest, ColourFlagInTheFileColoursTheHelpTitles) {
  for (const char* file : {"[arguments]\nc = yes\n", "[arguments]\ncolor = TRUE\n"}) {
    SCOPED_TRACE(file);
    write_configuration(file);
    const vellox::test::ChildProcessResult result = run({});
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exit_status, 0);
    const std::string& out = result.standard_output;
    EXPECT_NE(out.find(std::string(YELLOW) + "Optional Arguments" + std::string(NO_COLOR)), std::string::npos) << out;
    EXPECT_NE(out.find(std::string(MAGENTA) + "API commands" + std::string(NO_COLOR)), std::string::npos) << out;
  }
  write_configuration("[arguments]\nc = no\ncolor = not a word\n");
  const vellox::test::ChildProcessResult plain = run({});
  EXPECT_EQ(plain.standard_output.find('\x1b'), std::string::npos) << plain.standard_output;
}

TEST_F(ConfiguredProgramTest, ConfiguredLevelAppliesAfterTheConfigurationLines) {
  write_configuration("[logging]\nlog_level = ERROR\n[arguments]\nhost = h\n");
  ASSERT_TRUE(run({}).exited);
  std::vector<LogLine> lines = log_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].message, "*** CLI::Start*** ");
  EXPECT_EQ(lines[1].level, "INFO");
  EXPECT_EQ(lines[1].message, "Load 'vellox_api_client.cfg'");

  remove_log();
  write_configuration("[logging]\nlog_level = debug\n");
  const vellox::test::ChildProcessResult result = run({});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 0);
  lines = log_lines();
  int errors = 0;
  bool request_logged = false;
  for (const LogLine& line : lines) {
    if (line.level == "ERROR") {
      ++errors;
      EXPECT_EQ(line.message, "Failed to configure logger. Reason: Unknown level: 'debug'");
    }
    EXPECT_NE(line.level, "DEBUG") << line.message;  // the level stays INFO
    if (line.message.rfind("Request: ", 0) == 0) request_logged = true;
  }
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(request_logged);
}

// Eight keys, each referring ten times to the next: expanded, the first would hold 10^8
// bytes. Values whose expansion would pass 1 MiB or follow more than 2^20 references are
// refused and left out, and the help still comes.
TEST_F(ConfiguredProgramTest, AReferenceBombIsLeftOutAndTheHelpStillComes) {
  std::string file = "[logging]\nlog_level = ERROR\n[arguments]\n";
  for (int key = 0; key < 8; ++key) {
    file += "k" + std::to_string(key) + " = ";
    for (int n = 0; n < 10; ++n) file += "%(k" + std::to_string(key + 1) + ")s";
    file += "\n";
  }
  file += "k8 = x\n";
  write_configuration(file);
  const vellox::test::ChildProcessResult result = run({"-h"});
  ASSERT_TRUE(result.exited) << "timed out: " << result.timed_out << ", signal " << result.signal;
  EXPECT_EQ(result.exit_status, 0) << result.standard_error;
  EXPECT_NE(result.standard_output.find("API commands"), std::string::npos) << result.standard_output;

  std::vector<std::string> errors;
  for (const LogLine& line : log_lines()) {
    if (line.level == "ERROR") errors.push_back(line.message);
  }
  // Each of k0 to k2 would follow more than 2^20 references of one byte each; k3 follows
  // 111,110 and is kept.
  ASSERT_EQ(errors.size(), 3u);
  for (int key = 0; key < 3; ++key) {
    std::string raw;
    for (int n = 0; n < 10; ++n) raw += "%(k" + std::to_string(key + 1) + ")s";
    const std::string name = "k" + std::to_string(key);
    EXPECT_EQ(errors[static_cast<std::size_t>(key)],
              "Option '" + name +
                  "' of section 'arguments' in 'vellox_api_client.cfg' is left out. Reason: Value too "
                  "large in value substitution: option '" +
                  name +
                  "' in section 'arguments' follows more than 1048576 "
                  "references. Raw value: '" +
                  raw + "'");
  }
}

// The whole log of a run with a refused file that hides secrets in every way the reader's
// messages could show them: the ERROR line quotes the file's bad lines masked.
TEST_F(ConfiguredProgramTest, ARefusedFileShowsNoSecretInTheLog) {
  struct Case {
    std::string file;
    std::string reason;
  };
  const Case cases[] = {
      // Lines that end in bare carriage returns; a value below its key; a value written with
      // a space for its equals sign, holding what the message escapes.
      {"[arguments]\rhost = h\raccess_token =\rvxa_Q4mZ8pL2wR\rname = n\rclient_secret D\\new\\Zx9vQw7Lk\x01\r",
       "Source contains parsing errors: 'vellox_api_client.cfg'\n\t[line  4]: '********\\n'\n\t[line  6]: "
       "'client_secret ********\\n'"},
      // A base64 value after a space, read as part of the key, twice.
      {"[arguments]\npassword c2VjcmV0dG9rZW4=\npassword c2VjcmV0dG9rZW4=\n",
       "While reading from 'vellox_api_client.cfg' [line  3]: option 'password ********' in section "
       "'arguments' already exists"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    remove_log();
    write_configuration(c.file);
    const vellox::test::ChildProcessResult result = run({});
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exit_status, 0) << result.standard_error;
    std::ifstream in(directory_ / "vellox_api_client.log", std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    std::string log = whole.str();
    for (char& ch : log) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* piece : {"q4mz8pl2wr", "zx9vqw7lk", "new\\", "c2vjcmv0dg9rzw4"}) {
      EXPECT_EQ(log.find(piece), std::string::npos) << piece << " in\n" << whole.str();
    }
    // The message goes on over several lines of the log: it is looked for in the whole text.
    EXPECT_NE(whole.str().find("Cannot read 'vellox_api_client.cfg'. Reason: " + c.reason), std::string::npos)
        << whole.str();
  }
}

// The defaults below stand for everything a command needs, so typing its name is enough.
std::string connection_defaults(const vellox::test::HttpsTestServer& server, const std::string& more = "") {
  return "[arguments]\nhost = " + server.host() +
         "\nskip_ssl_verification = yes\nrequest_timeout = 20\naccess_token = t0k\n" + more;
}

TEST_F(ConfiguredProgramTest, ACommandRunsWithOnlyItsNameTyped) {
  vellox::test::HttpsTestServer server;
  server.set_handler(
      [](const vellox::test::RecordedRequest&) { return vellox::test::make_reply(200, "application/json", "[]"); });
  write_configuration(connection_defaults(server));
  const vellox::test::ChildProcessResult result = run({"accounts_list"});
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 200) << result.standard_error;
  EXPECT_EQ(result.standard_output, "");
  EXPECT_NE(result.standard_error.find("\"status\": 200"), std::string::npos) << result.standard_error;
  const std::vector<vellox::test::RecordedRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path.rfind("/api/accounts", 0), 0u) << requests[0].path;
  EXPECT_EQ(requests[0].header("Authorization"), "Bearer t0k");

  // The flag from the file is what lets the self-signed certificate pass.
  write_configuration("[arguments]\nhost = " + server.host() + "\nskip_ssl_verification = no\naccess_token = t0k\n");
  const vellox::test::ChildProcessResult verified = run({"accounts_list"});
  ASSERT_TRUE(verified.exited);
  EXPECT_NE(verified.exit_status, 200);
  EXPECT_EQ(server.request_count(), 1u);
}

// A secret that the file's reader takes for a key (a value written without its equals sign,
// or alone on the line below its key) is not appended: the command runs, and neither the
// log nor standard error shows it.
TEST_F(ConfiguredProgramTest, ASecretReadAsAKeyIsLeftOutAndShownNowhere) {
  vellox::test::HttpsTestServer server;
  server.set_handler(
      [](const vellox::test::RecordedRequest&) { return vellox::test::make_reply(200, "application/json", "[]"); });
  const std::string connection = "[arguments]\nhost = " + server.host() + "\nskip_ssl_verification = yes\n";
  const std::string files[] = {
      connection + "access_token = t0k\npassword c2VjcmV0dG9rZW4=\n",
      connection + "access_token =\nc2VjcmV0dG9rZW4=\n",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    remove_log();
    write_configuration(file);
    const vellox::test::ChildProcessResult result = run({"accounts_list"});
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exit_status, 200) << result.standard_error;
    std::ifstream in(directory_ / "vellox_api_client.log", std::ios::binary);
    std::stringstream whole;
    whole << in.rdbuf();
    for (std::string text : {whole.str(), result.standard_error}) {
      for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      EXPECT_EQ(text.find("c2vjcmv0dg9rzw4"), std::string::npos) << text;
    }
    EXPECT_NE(whole.str().find("WARNING:"), std::string::npos) << whole.str();
  }
}

TEST_F(ConfiguredProgramTest, HostTypedAsItsOwnItemWinsJoinedToItsValueItLoses) {
  vellox::test::HttpsTestServer configured;
  vellox::test::HttpsTestServer typed;
  write_configuration(connection_defaults(configured));

  ASSERT_TRUE(run({"accounts_list", "--host", typed.host()}).exited);
  EXPECT_EQ(typed.request_count(), 1u);
  EXPECT_EQ(configured.request_count(), 0u);

  // Joined by an equals sign the option does not count as typed: the appended default,
  // standing later, is the value that is used.
  ASSERT_TRUE(run({"accounts_list", "--host=" + typed.host()}).exited);
  EXPECT_EQ(typed.request_count(), 1u);
  EXPECT_EQ(configured.request_count(), 1u);
}

TEST_F(ConfiguredProgramTest, ADefaultThatTheCommandLacksIsAUsageError) {
  vellox::test::HttpsTestServer server;
  const std::string login =
      "[arguments]\nhost = " + server.host() + "\nskip_ssl_verification = yes\nusername = admin\npassword = pw\n";
  write_configuration(login + "access_token = t0k\n");
  const vellox::test::ChildProcessResult refused = run({"token_create"});
  ASSERT_TRUE(refused.exited);
  EXPECT_EQ(refused.exit_status, 2);
  EXPECT_NE(refused.standard_error.find("--access_token"), std::string::npos) << refused.standard_error;
  EXPECT_EQ(server.request_count(), 0u);

  // Without the token's default the same command runs.
  write_configuration(login);
  const vellox::test::ChildProcessResult accepted = run({"token_create"});
  ASSERT_TRUE(accepted.exited);
  EXPECT_EQ(accepted.exit_status, 200) << accepted.standard_error;
  EXPECT_EQ(server.request_count(), 1u);
}

}  // namespace
