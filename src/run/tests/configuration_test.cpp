/*
 * Tests run::ArgumentsConfiguration, which reads an INI file from the working directory, sets the
 * logger's level from its logging section and appends the entries of its arguments section to the
 * process-wide argument list as defaults, except for options whose token was already typed. The
 * fixture gives each test a fresh temporary working directory, a log file installed as
 * logging::g_logger, an argument list holding only the program name and the colour switch off.
 * Tests follow the start-up order: construct, which reads the file, then configure_logging, then
 * configure_defaults. They check the argument list after the program name,
 * colors::g_enable_colors, the logger's level and the log's lines read back from the file, and
 * several check that messages quoting the file mask credentials.
 */
#include "src/run/configuration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "src/catalogue/colors.h"
#include "src/log/argument_masking.h"
#include "src/run/argument_list.h"

namespace fs = std::filesystem;

namespace {

// One log entry cut down to its level and message; a message that spans several physical lines is
// joined back with line breaks.
struct LogLine {
  std::string level;
  std::string message;
};

// Lets gtest print a LogLine, and through PrintToString a vector of them, in failure messages.
std::ostream& operator<<(std::ostream& out, const LogLine& line) { return out << line.level << ": " << line.message; }

using Arguments = std::vector<std::string>;

// Each test runs in a fresh working directory with its own log file as the process logger,
// an argument list of its own and the colour switch off.
class ConfigurationTest : public ::testing::Test {
 protected:
  // The directory name joins the process id and the test name, so concurrent test processes and
  // different tests never share a directory or a log.
  void SetUp() override {
    previous_directory_ = fs::current_path();
    directory_ = fs::temp_directory_path() / ("vellox_config_test_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left behind by an earlier run that stopped before TearDown.
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    fs::current_path(directory_);
    // The log name is relative, so this must follow the change of directory for the log to land in
    // the test's own directory.
    logger_ = std::make_unique<logging::Logger>("vellox_api_client.log");
    logging::g_logger = logger_.get();
    colors::g_enable_colors = false;
    // Element 0 is the program name; typed_and_appended skips it.
    run::argument_list() = {"vellox_api_client"};
  }

  // The global pointer is cleared before the logger is destroyed so nothing logs through a
  // dangling pointer, and the old directory is restored before the test directory is removed so
  // the process is not left in a deleted directory.
  void TearDown() override {
    logging::g_logger = nullptr;
    logger_.reset();
    colors::g_enable_colors = false;
    run::argument_list().clear();
    fs::current_path(previous_directory_);
    fs::remove_all(directory_);
  }

  // A new, empty log and the colour switch off, as at the start of a run.
  void start_fresh_log() {
    // Same order as TearDown: detach, destroy, then delete the file so log_lines sees only the
    // lines of the current case.
    logging::g_logger = nullptr;
    logger_.reset();
    fs::remove("vellox_api_client.log");
    logger_ = std::make_unique<logging::Logger>("vellox_api_client.log");
    logging::g_logger = logger_.get();
    colors::g_enable_colors = false;
  }

  // Binary mode writes the bytes exactly as given, including the bare carriage returns and
  // non-UTF-8 bytes some cases depend on.
  static void write_file(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
  }

  static void write_configuration(const std::string& text) { write_file("vellox_api_client.cfg", text); }

  // The whole start-up step: read the file, apply the level, append the defaults.
  void configure(const Arguments& typed) {
    // The list is rebuilt from the program name on every call, so cases run in a loop never see
    // defaults appended by an earlier case.
    run::argument_list() = {"vellox_api_client"};
    run::argument_list().insert(run::argument_list().end(), typed.begin(), typed.end());
    run::ArgumentsConfiguration configuration;
    // The logger must be configured before the defaults are appended, as at start-up, so messages
    // from appending go out at the configured level.
    configuration.configure_logging(*logger_);
    configuration.configure_defaults();
  }

  // Precondition: the list holds at least the program name; begin() + 1 on an empty list would be
  // undefined.
  static Arguments typed_and_appended() {
    const Arguments& all = run::argument_list();
    return Arguments(all.begin() + 1, all.end());
  }

  // The log's messages with their levels, the layout's other fields dropped; a message that
  // holds line breaks goes on over the following lines.
  static std::vector<LogLine> log_lines() {
    std::ifstream in("vellox_api_client.log", std::ios::binary);
    std::vector<LogLine> lines;
    std::string line;
    while (std::getline(in, line)) {
      // "YYYY-MM-DD hh:mm:ss,mmm:[THREAD] LEVEL:  ROUTINE(FILE:LINE)  MESSAGE"
      const bool head =
          line.size() > 25 && line[4] == '-' && line[10] == ' ' && line[19] == ',' && line.compare(23, 2, ":[") == 0;
      // For a line that is not a head, level_start stays npos, and find with an npos start also
      // returns npos, so the next two finds fail and the line falls through to the continuation
      // branch.
      const std::size_t level_start = head ? line.find("] ") : std::string::npos;
      const std::size_t level_end = line.find(":  ", level_start);
      const std::size_t message_start = line.find(")  ", level_end);
      if (level_start != std::string::npos && level_end != std::string::npos && message_start != std::string::npos) {
        // The offsets 2 and 3 skip the "] " before the level and the ")  " before the message.
        lines.push_back({line.substr(level_start + 2, level_end - level_start - 2), line.substr(message_start + 3)});
      } else if (!lines.empty()) {
        // getline dropped the line break, so it is put back when continuing a multi-line message.
        lines.back().message += "\n" + line;
      } else {
        // A continuation with no entry before it means the log does not start with a head line.
        ADD_FAILURE() << "unexpected log line: " << line;
      }
    }
    return lines;
  }

  fs::path previous_directory_;
  fs::path directory_;
  std::unique_ptr<logging::Logger> logger_;
};

// Without a file the typed list is left as typed and only exact -c or --color tokens turn colours
// on.
TEST_F(ConfigurationTest, WithoutAFileOneInfoLineAndNothingAppended) {
  struct Case {
    Arguments typed;
    bool colours;
  };
  const Case cases[] = {
      {{}, false},         {{"reports_audit_list", "--host", "h"}, false},
      {{"-c"}, true},      {{"reports_audit_list", "--color"}, true},
      {{"--colo"}, false},  // an abbreviation is not the option's token
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.typed));
    start_fresh_log();
    configure(c.typed);
    EXPECT_EQ(typed_and_appended(), c.typed);
    EXPECT_EQ(colors::g_enable_colors, c.colours);
    const std::vector<LogLine> lines = log_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, "INFO");
    EXPECT_EQ(lines[0].message, "'vellox_api_client.cfg' doesn't exist, continue...");
  }
}

// A directory with the file's name is reported the same way as a missing file and nothing is
// appended.
TEST_F(ConfigurationTest, ADirectoryOfTheFilesNameIsNoFile) {
  fs::create_directory("vellox_api_client.cfg");
  configure({});
  EXPECT_TRUE(typed_and_appended().empty());
  const std::vector<LogLine> lines = log_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].message, "'vellox_api_client.cfg' doesn't exist, continue...");
}

// A default is skipped only when its exact token is an item of the list: "--host=typed" and the
// abbreviation "--ho" do not count, so "--host configured" is still appended, while "--host" typed
// as the value of --name does count.
TEST_F(ConfigurationTest, DefaultsAreAppendedUnlessTheirTokenWasTyped) {
  struct Case {
    const char* what;
    std::string file;
    Arguments typed;
    Arguments expected;  // the argument list after the program name
    bool colours;
  };
  const Case cases[] = {
      {"host typed as its own item",
       "[arguments]\nhost = configured\n",
       {"cmd", "--host", "typed"},
       {"cmd", "--host", "typed"},
       false},
      {"host typed joined by an equals sign",
       "[arguments]\nhost = configured\n",
       {"cmd", "--host=typed"},
       {"cmd", "--host=typed", "--host", "configured"},
       false},
      {"host abbreviated",
       "[arguments]\nhost = configured\n",
       {"cmd", "--ho", "typed"},
       {"cmd", "--ho", "typed", "--host", "configured"},
       false},
      {"a typed value that equals the token",
       "[arguments]\nhost = configured\n",
       {"cmd", "--name", "--host"},
       {"cmd", "--name", "--host"},
       false},
      {"values keep their equals signs, colons and inner spaces",
       "[arguments]\nfilter = a=b: c  d\n",
       {"cmd"},
       {"cmd", "--filter", "a=b: c  d"},
       false},
      {"file order is kept",
       "[arguments]\nzeta = 1\nalpha = 2\nmiddle = 3\n",
       {"cmd"},
       {"cmd", "--zeta", "1", "--alpha", "2", "--middle", "3"},
       false},
      {"a one-letter option gets one dash", "[arguments]\nx = 1\n", {"cmd"}, {"cmd", "-x", "1"}, false},
      {"flag true", "[arguments]\nskip_ssl_verification = TRUE\n", {"cmd"}, {"cmd", "--skip_ssl_verification"}, false},
      {"flag false", "[arguments]\nskip_ssl_verification = off\n", {"cmd"}, {"cmd"}, false},
      {"flag that is no boolean word", "[arguments]\nskip_ssl_verification = maybe\n", {"cmd"}, {"cmd"}, false},
      {"flag already typed",
       "[arguments]\nskip_ssl_verification = 1\n",
       {"cmd", "--skip_ssl_verification"},
       {"cmd", "--skip_ssl_verification"},
       false},
      {"c = yes turns colours on", "[arguments]\nc = yes\n", {"cmd"}, {"cmd", "-c"}, true},
      {"color = on turns colours on", "[arguments]\ncolor = on\n", {"cmd"}, {"cmd", "--color"}, true},
      {"color = off appends nothing", "[arguments]\ncolor = off\n", {"cmd"}, {"cmd"}, false},
      {"c = yes with -c typed", "[arguments]\nc = yes\n", {"-c"}, {"-c"}, true},
      {"a capital Arguments section is another section",
       "[Arguments]\nhost = configured\nc = yes\n",
       {"cmd"},
       {"cmd"},
       false},
      {"a key written Host is host",
       "[arguments]\nHost = configured\n",
       {"cmd"},
       {"cmd", "--host", "configured"},
       false},
      {"other sections are ignored",
       "[logging]\nlog_level = INFO\n[other]\nhost = elsewhere\n",
       {"cmd"},
       {"cmd"},
       false},
      {"DEFAULT entries come first",
       "[arguments]\nhost = h\n[DEFAULT]\nrequest_timeout = 30\n",
       {"cmd"},
       {"cmd", "--request_timeout", "30", "--host", "h"},
       false},
      {"DEFAULT entries without an arguments section", "[DEFAULT]\nrequest_timeout = 30\n", {"cmd"}, {"cmd"}, false},
      {"references are expanded",
       "[DEFAULT]\nserver = vellox.example\n[arguments]\nhost = %(server)s:8443\n",
       {"cmd"},
       {"cmd", "--server", "vellox.example", "--host", "vellox.example:8443"},
       false},
      {"a doubled percent sign is one", "[arguments]\nname = 100%%\n", {"cmd"}, {"cmd", "--name", "100%"}, false},
      {"continuation lines join with a line break",
       "[arguments]\nname = first\n  second\n",
       {"cmd"},
       {"cmd", "--name", "first\nsecond"},
       false},
  };
  // All cases share one log, since start_fresh_log is not called here; the log is checked once
  // after the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_configuration(c.file);
    // configure does not reset the colour switch, so it is reset by hand before each case.
    colors::g_enable_colors = false;
    configure(c.typed);
    EXPECT_EQ(typed_and_appended(), c.expected);
    EXPECT_EQ(colors::g_enable_colors, c.colours);
  }
  // None of these files says anything beyond the line that loads it.
  for (const LogLine& line : log_lines()) {
    EXPECT_EQ(line.level, "INFO") << line;
    EXPECT_EQ(line.message, "Load 'vellox_api_client.cfg'") << line;
  }
}

// defaults() needs no configure call: it reads the file given at construction.
TEST_F(ConfigurationTest, DefaultsMapKeepsFileOrderAndHoldsEveryFlag) {
  // Worked example: the file names color, host and c, so the map keeps those three in file order
  // and then adds skip_ssl_verification, the flag the file does not name; "not a word" makes c
  // false.
  write_configuration("[arguments]\ncolor = yes\nhost = h\nc = not a word\n");
  const run::ArgumentsConfiguration configuration;
  const run::Defaults defaults = configuration.defaults();
  std::vector<std::string> names;
  for (const auto& [name, value] : defaults) names.push_back(name);
  // A flag named in the file keeps its place; one that is not named comes last.
  EXPECT_EQ(names, (std::vector<std::string>{"color", "host", "c", "skip_ssl_verification"}));
  // find returns something compared with nullptr below and dereferenced here, so a missing key
  // would crash rather than fail.
  EXPECT_EQ(*defaults.find("color"), run::DefaultValue(true));
  EXPECT_EQ(*defaults.find("c"), run::DefaultValue(false));
  EXPECT_EQ(*defaults.find("skip_ssl_verification"), run::DefaultValue(false));
  EXPECT_EQ(*defaults.find("host"), run::DefaultValue(std::string("h")));
}

// With no file the map holds exactly the flags of FLAG_ARGUMENTS, each false, and no other entry.
TEST_F(ConfigurationTest, WithoutContentEveryFlagIsFalse) {
  const run::ArgumentsConfiguration configuration;  // no file
  const run::Defaults defaults = configuration.defaults();
  ASSERT_EQ(defaults.size(), 3u);
  for (const std::string_view flag : run::ArgumentsConfiguration::FLAG_ARGUMENTS) {
    ASSERT_NE(defaults.find(flag), nullptr) << flag;
    EXPECT_EQ(*defaults.find(flag), run::DefaultValue(false)) << flag;
  }
  // A section that is absent, here because there is no file at all, gives an empty item list
  // rather than an error.
  EXPECT_TRUE(configuration.get_section_items("arguments").empty());
}

// Boolean words are read without regard to case; "2", an empty value, a missing key and an empty
// item list all give false.
TEST_F(ConfigurationTest, GetBooleanReadsBooleanWordsOnly) {
  const ini::Items items = {{"a", "Yes"}, {"b", "0"}, {"c", "2"}, {"d", ""}, {"e", "ON"}};
  EXPECT_TRUE(run::ArgumentsConfiguration::get_boolean(items, "a"));
  EXPECT_FALSE(run::ArgumentsConfiguration::get_boolean(items, "b"));
  EXPECT_FALSE(run::ArgumentsConfiguration::get_boolean(items, "c"));
  EXPECT_FALSE(run::ArgumentsConfiguration::get_boolean(items, "d"));
  EXPECT_TRUE(run::ArgumentsConfiguration::get_boolean(items, "e"));
  EXPECT_FALSE(run::ArgumentsConfiguration::get_boolean(items, "missing"));
  EXPECT_FALSE(run::ArgumentsConfiguration::get_boolean({}, "a"));
}

// The level comes only from a section named exactly "logging"; the key is read without regard to
// case, but level names must be upper case, and a DEFAULT value is used only when that section
// exists.
TEST_F(ConfigurationTest, ConfiguredLogLevel) {
  struct Case {
    const char* file;
    logging::Level level;
    const char* error;  // the ERROR line's message, or nothing
  };
  // Every failing case leaves the level at Info and adds exactly one ERROR line after the load
  // line.
  const Case cases[] = {
      {"[logging]\nlog_level = DEBUG\n", logging::Level::Debug, nullptr},
      {"[logging]\nlog_level = ERROR\n", logging::Level::Error, nullptr},
      {"[logging]\nLOG_LEVEL = WARN\n", logging::Level::Warning, nullptr},
      {"[DEFAULT]\nlog_level = NOTSET\n[logging]\n", logging::Level::NotSet, nullptr},
      {"[DEFAULT]\nlog_level = DEBUG\n", logging::Level::Info, nullptr},  // no logging section
      {"[logging]\nother = DEBUG\n", logging::Level::Info, nullptr},
      {"[Logging]\nlog_level = DEBUG\n", logging::Level::Info, nullptr},
      {"[logging]\nlog_level = debug\n", logging::Level::Info,
       "Failed to configure logger. Reason: Unknown level: 'debug'"},
      {"[logging]\nlog_level = 10\n", logging::Level::Info, "Failed to configure logger. Reason: Unknown level: '10'"},
      {"[logging]\nlog_level = %(nowhere)s\n", logging::Level::Info,
       "Failed to configure logger. Reason: Bad value substitution: option 'log_level' in section 'logging' "
       "contains an interpolation key 'nowhere' which is not a valid option name. Raw value: '%(nowhere)s'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    start_fresh_log();
    write_configuration(c.file);
    configure({"cmd"});
    EXPECT_EQ(logger_->level(), c.level);
    std::vector<LogLine> lines = log_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].message, "Load 'vellox_api_client.cfg'");
    // The load line is checked and removed, so what remains is either nothing or the single error
    // line.
    lines.erase(lines.begin());
    if (c.error == nullptr) {
      EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].level, "ERROR");
      EXPECT_EQ(lines[0].message, c.error);
    }
  }
}

// A file the reader refuses gives no parser at all: nothing is appended, colours stay off, the
// level stays Info, and the log holds the load line and one error.
TEST_F(ConfigurationTest, RefusedFileIsLoggedTwiceAndNothingOfItIsUsed) {
  struct Case {
    const char* what;
    std::string file;
    const char* reason_start;
  };
  const Case cases[] = {
      {"entry before the first section", "host = early\n[arguments]\nc = yes\n[logging]\nlog_level = ERROR\n",
       "File contains no section headers."},
      {"section twice", "[arguments]\nc = yes\n[arguments]\nhost = h\n", "While reading from"},
      {"key twice", "[arguments]\nc = yes\nC = no\n", "While reading from"},
      {"a line that is no entry", "[arguments]\nc = yes\njust words\n", "Source contains parsing errors"},
      {"text that is not UTF-8", "[arguments]\nc = yes\nhost = caf\xe9\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_fresh_log();
    write_configuration(c.file);
    // The steps are run by hand rather than through configure so the parser can be checked between
    // construction and configuration.
    run::argument_list() = {"vellox_api_client", "cmd"};
    run::ArgumentsConfiguration configuration;
    EXPECT_FALSE(configuration.config_parser().has_value());
    configuration.configure_logging(*logger_);
    configuration.configure_defaults();
    EXPECT_EQ(typed_and_appended(), Arguments{"cmd"});
    EXPECT_FALSE(colors::g_enable_colors);
    EXPECT_EQ(logger_->level(), logging::Level::Info);
    const std::vector<LogLine> lines = log_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, "INFO");
    EXPECT_EQ(lines[0].message, "Load 'vellox_api_client.cfg'");
    EXPECT_EQ(lines[1].level, "ERROR");
    const std::string prefix = std::string("Cannot read 'vellox_api_client.cfg'. Reason: ") + c.reason_start;
    EXPECT_EQ(lines[1].message.substr(0, prefix.size()), prefix);
    // For the non-UTF-8 case reason_start is empty, so only this check proves that some reason
    // text follows "Reason: ".
    EXPECT_GT(lines[1].message.size(), prefix.size() + 1) << "the reason is missing";
  }
}

// Only the options whose values cannot be expanded are dropped, each with its own ERROR line; the
// rest keep their file order, and a lone percent sign followed by a space fails as well.
TEST_F(ConfigurationTest, AValueThatCannotBeExpandedIsLeftOutWithAnError) {
  write_configuration(
      "[arguments]\n"
      "host = h\n"
      "api_version = %(missing)s\n"
      "media_type = 50% off\n"
      "request_timeout = 30\n");
  configure({"cmd"});
  EXPECT_EQ(typed_and_appended(), (Arguments{"cmd", "--host", "h", "--request_timeout", "30"}));
  const std::vector<LogLine> lines = log_lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].message, "Load 'vellox_api_client.cfg'");
  EXPECT_EQ(lines[1].level, "ERROR");
  EXPECT_EQ(lines[1].message,
            "Option 'api_version' of section 'arguments' in 'vellox_api_client.cfg' is left out. Reason: Bad value "
            "substitution: option 'api_version' in section 'arguments' contains an interpolation key 'missing' "
            "which is not a valid option name. Raw value: '%(missing)s'");
  EXPECT_EQ(lines[2].level, "ERROR");
  EXPECT_EQ(lines[2].message,
            "Option 'media_type' of section 'arguments' in 'vellox_api_client.cfg' is left out. Reason: '%' must "
            "be followed by '%' or '(', found: '% off'");
}

// A flag whose value cannot be expanded is neither appended nor turns colours on, and its error
// names the option.
TEST_F(ConfigurationTest, AFlagThatCannotBeExpandedCountsAsFalse) {
  write_configuration("[arguments]\nc = %(nowhere)s\nhost = h\n");
  configure({"cmd"});
  EXPECT_EQ(typed_and_appended(), (Arguments{"cmd", "--host", "h"}));
  EXPECT_FALSE(colors::g_enable_colors);
  const std::vector<LogLine> lines = log_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].level, "ERROR");
  EXPECT_NE(lines[1].message.find("Option 'c' of section 'arguments'"), std::string::npos) << lines[1];
}

// The reader's messages quote lines and values of the file; credentials among them stay out
// of the log.
TEST_F(ConfigurationTest, MessagesAboutTheFileDoNotShowCredentials) {
  struct Case {
    const char* what;
    std::string file;
    const char* expected_start;
  };
  const Case cases[] = {
      {"refused file quoting the line", "access_token = s3cr3t-value\n[arguments]\n",
       "Cannot read 'vellox_api_client.cfg'. Reason: File contains no section headers."},
      {"refused file quoting a line without its equals sign", "[arguments]\nhost = h\naccess_token s3cr3t\n",
       "Cannot read 'vellox_api_client.cfg'. Reason: Source contains parsing errors"},
      {"stray percent sign in a credential", "[arguments]\naccess_token = s3cr3t%value\n",
       "Option 'access_token' of section 'arguments' in 'vellox_api_client.cfg' is left out. Reason: "},
      {"a value that refers to a credential with a stray percent sign",
       "[arguments]\napi_key = s3cr3t%value\nnote = %(api_key)s\n", "Option 'api_key' of section 'arguments'"},
      {"a level that refers to a credential",
       "[DEFAULT]\naccess_token = s3cr3t\n[logging]\nlog_level = %(access_token)s\n",
       "Failed to configure logger. Reason: Unknown level: '********'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_fresh_log();
    write_configuration(c.file);
    configure({"cmd"});
    const std::vector<LogLine> lines = log_lines();
    ASSERT_GE(lines.size(), 2u);
    const std::string expected = c.expected_start;
    EXPECT_EQ(lines[1].message.substr(0, expected.size()), expected) << lines[1];
    for (const LogLine& line : lines) {
      EXPECT_EQ(line.message.find("s3cr3t"), std::string::npos) << line;
    }
  }
}

// Pieces of the secrets that the files below hide: a log line that holds any of them, in
// any letter case (keys are read in lower case), shows a secret.
const char* const kSecretPieces[] = {"Q4mZ8pL2wR",     "c2VjcmV0dG9rZW4", "new\\pw", "new\\\\pw",
                                     "MIIEvQIBADANBg", "Zx9vQw7Lk",       "qu0ted",  "Geheim"};

// Matching is case-insensitive on both sides; each piece is copied by value, so lowering it leaves
// the table as it is. Worked example: a message holding "QU0TED" matches the piece "qu0ted".
bool shows_a_secret(const std::string& text) {
  std::string lowered = text;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string piece : kSecretPieces) {
    for (char& c : piece) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lowered.find(piece) != std::string::npos) return true;
  }
  return false;
}

// An accepted file can still carry a secret into what is appended: in a key (a value written
// without its equals sign, or alone on the line below its key), or in the value of an
// option that is no credential option (a reference to a credential, a value continued by a
// line that reads like a credential entry). Such a key is left out with a warning; such a
// value is named as secret, and the logged argument list shows no secret.
TEST_F(ConfigurationTest, AcceptedFilesCarryNoSecretIntoTheLoggedArgumentList) {
  struct Case {
    const char* what;
    std::string file;
    Arguments appended;
    std::vector<std::size_t> secret_items;
    std::string warning;  // empty: none
  };
  const std::string left_out =
      "Option '%s' of section 'arguments' in 'vellox_api_client.cfg' is left out. "
      "Reason: the name may hold a secret value";
  // Only the first "%s" of the template is replaced by the key.
  auto warning_for = [&](const std::string& key) {
    std::string text = left_out;
    return text.replace(text.find("%s"), 2, key);
  };
  // A key holding a blank is left out with a warning only when it looks like a credential; "page
  // size" is appended unchanged as "--page size".
  const Case cases[] = {
      {"a value written after a blank, read as part of the key",
       "[arguments]\nhost = h\npassword c2VjcmV0dG9rZW4=\n",
       {"cmd", "--host", "h"},
       {},
       warning_for("password ********")},
      {"a secret address after a blank, read as part of the key",
       "[arguments]\nslack__webhook_url https://hooks.example/Q4mZ8pL2wR\n",
       {"cmd"},
       {},
       warning_for("slack__webhook_url ********")},
      {"a value alone on the line below its key, read as a key",
       "[arguments]\naccess_token =\nc2VjcmV0dG9rZW4=\n",
       {"cmd", "--access_token", ""},
       {3},
       warning_for("********")},
      {"a reference to a credential",
       "[arguments]\npassword = Q4mZ8pL2wR\nhost = x%(password)s\n",
       {"cmd", "--password", "Q4mZ8pL2wR", "--host", "xQ4mZ8pL2wR"},
       {3, 5},
       ""},
      {"a reference to a credential of DEFAULT",
       "[DEFAULT]\napi_key = Q4mZ8pL2wR\n[arguments]\nhost = %(api_key)s\n",
       {"cmd", "--api_key", "Q4mZ8pL2wR", "--host", "Q4mZ8pL2wR"},
       {3, 5},
       ""},
      {"a value continued by a line that reads like a credential entry",
       "[arguments]\nhost = h\n    password = Q4mZ8pL2wR\n",
       {"cmd", "--host", "h\npassword = Q4mZ8pL2wR"},
       {3},
       ""},
      {"ordinary keys, one that no option has, are appended as they stand",
       "[arguments]\nhost = h\npage size = 2\n",
       {"cmd", "--host", "h", "--page size", "2"},
       {},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_fresh_log();
    write_configuration(c.file);
    run::argument_list() = {"vellox_api_client", "cmd"};
    run::ArgumentsConfiguration configuration;
    // Only configure_defaults runs, so the logger keeps its level from SetUp.
    configuration.configure_defaults();
    EXPECT_EQ(typed_and_appended(), c.appended);
    EXPECT_EQ(configuration.secret_items(), c.secret_items);
    // The masked list is built from the secret indexes the configuration reports, so a wrong index
    // would expose a value here.
    const std::string request = masking::masked_argument_list(run::argument_list(), {}, configuration.secret_items());
    EXPECT_FALSE(shows_a_secret(request)) << request;
    std::vector<std::string> warnings;
    for (const LogLine& line : log_lines()) {
      EXPECT_FALSE(shows_a_secret(line.message)) << line;
      if (line.level == "WARNING") warnings.push_back(line.message);
    }
    // Each case expects at most one warning.
    EXPECT_EQ(warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
  }
}

// A refused file's message quotes lines of the file: the lines that may hold a secret are
// shown masked, and the message is otherwise the reader's usual one.
TEST_F(ConfigurationTest, RefusalMessagesMaskEveryLineThatMayHoldASecret) {
  struct Case {
    const char* what;
    std::string file;
    std::string reason;  // after "Cannot read 'vellox_api_client.cfg'. Reason: "
  };
  const std::string parsing_errors = "Source contains parsing errors: 'vellox_api_client.cfg'";
  const std::string no_header = "File contains no section headers.\nfile: 'vellox_api_client.cfg', line: 1\n";
  const Case cases[] = {
      {"a value written on the line below its key, not indented",
       "[arguments]\nhost = h\naccess_token =\nvxa_Q4mZ8pL2wR\n", parsing_errors + "\n\t[line  4]: '********\\n'"},
      {"lines that end in a bare carriage return", "[arguments]\rhost = h\raccess_token vxa_Q4mZ8pL2wR\r",
       parsing_errors + "\n\t[line  3]: 'access_token ********\\n'"},
      {"carriage return and line feed", "[arguments]\r\naccess_token\tvxa_Q4mZ8pL2wR\r\n",
       parsing_errors + "\n\t[line  2]: 'access_token\\t********\\n'"},
      {"a value that the message escapes", "password = C:\\new\\pw\n[arguments]\n",
       no_header + "'password = ********\\n'"},
      {"quotes and a control character", "api_key = it's \"qu0ted\"\x01\n[arguments]\n",
       no_header + "'api_key = ********\\n'"},
      {"a line without its equals sign whose value holds one", "password c2VjcmV0dG9rZW4=\n[arguments]\n",
       no_header + "'password ********=\\n'"},
      {"that line twice in a section", "[arguments]\npassword c2VjcmV0dG9rZW4=\npassword c2VjcmV0dG9rZW4=\n",
       "While reading from 'vellox_api_client.cfg' [line  3]: option 'password ********' in section "
       "'arguments' already exists"},
      {"a base64 value alone below its key, twice", "[arguments]\naccess_token =\nc2VjcmV0dG9rZW4=\nc2VjcmV0dG9rZW4=\n",
       "While reading from 'vellox_api_client.cfg' [line  4]: option '********' in section 'arguments' already "
       "exists"},
      {"several bad lines, a secret over three of them",
       "[arguments]\nprivate_key =\n-----BEGIN-----\nMIIEvQIBADANBg\n-----END-----\nhost = h\njust words\n",
       parsing_errors + "\n\t[line  3]: '********\\n'\n\t[line  4]: '********\\n'\n\t[line  5]: "
                        "'********\\n'\n\t[line  7]: 'just words\\n'"},
      {"a secret-looking section name twice", "[arguments]\n[token Zx9vQw7Lk]\n[token Zx9vQw7Lk]\n",
       "While reading from 'vellox_api_client.cfg' [line  3]: section 'token ********' already exists"},
      {"a header name and its value after a blank", "authorization\tBearer Q4mZ8pL2wR\n[arguments]\n",
       no_header + "'authorization\\t********\\n'"},
      {"a secret that is not UTF-8", "[arguments]\npassword = Geheim\xe4PW9\n",
       "'utf-8' codec can't decode byte 0xe4 in position 29: invalid continuation byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start_fresh_log();
    write_configuration(c.file);
    configure({"cmd"});
    EXPECT_EQ(typed_and_appended(), Arguments{"cmd"});
    const std::vector<LogLine> lines = log_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].level, "ERROR");
    EXPECT_EQ(lines[1].message, "Cannot read 'vellox_api_client.cfg'. Reason: " + c.reason);
    // The masked message must still leave no secret piece anywhere in the log, in any letter case.
    for (const LogLine& line : lines) EXPECT_FALSE(shows_a_secret(line.message)) << line;
  }
}

// A value that cannot be expanded is named by its key; a secret key's value, or the secret
// value a reference takes in, is shown as the mask in the reason.
TEST_F(ConfigurationTest, ExpansionFailuresShowNoSecretValue) {
  write_configuration(
      "[arguments]\n"
      "access_token =\n"
      "    vxa_Q4mZ8pL2wR%\n"
      "password = ab%(Zx9vQw7Lk)s\n"
      "secret = c2VjcmV0dG9rZW4%\n"
      "note = %(secret)s\n");
  configure({"cmd"});
  EXPECT_EQ(typed_and_appended(), Arguments{"cmd"});
  const std::string left_out = "' of section 'arguments' in 'vellox_api_client.cfg' is left out. Reason: ";
  const std::vector<LogLine> lines = log_lines();
  // The load line and four errors, one per option, and nothing is appended.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].message,
            "Option 'access_token" + left_out + "'%' must be followed by '%' or '(', found: '********'");
  EXPECT_EQ(lines[2].message, "Option 'password" + left_out +
                                  "Bad value substitution: option 'password' in section 'arguments' contains an "
                                  "interpolation key '********' which is not a valid option name. Raw value: "
                                  "'********'");
  EXPECT_EQ(lines[3].message, "Option 'secret" + left_out + "'%' must be followed by '%' or '(', found: '********'");
  EXPECT_EQ(lines[4].message, "Option 'note" + left_out + "'%' must be followed by '%' or '(', found: '********'");
  for (const LogLine& line : lines) EXPECT_FALSE(shows_a_secret(line.message)) << line;
}

// access() grants everything to root, so the check runs in a child that has given up root.
TEST_F(ConfigurationTest, AnUnreadableFileGivesAWarning) {
  write_configuration("[arguments]\nhost = h\n");
  ASSERT_EQ(::chmod("vellox_api_client.cfg", 0), 0);
  ASSERT_EQ(::chmod("vellox_api_client.log", 0666), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group is changed before the user, since a process that has given up root can no longer
    // change its group; exit code 3 tells the parent to skip.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    logging::Logger logger("vellox_api_client.log");
    logging::g_logger = &logger;
    run::argument_list() = {"vellox_api_client", "cmd"};
    run::ArgumentsConfiguration configuration;
    // _exit leaves the child without running the parent's exit handlers or flushing buffers it
    // inherited; code 1 means a parser was built or something was appended.
    configuration.configure_defaults();
    ::_exit(configuration.config_parser().has_value() || run::argument_list().size() != 2 ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  // Only a child that could not give up root exits with 3.
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot give up root to test an unreadable file";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the unreadable file was used";
  const std::vector<LogLine> lines = log_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, "WARNING");
  EXPECT_EQ(lines[0].message, "'vellox_api_client.cfg' is NOT readable, continue...");
}

// The shipped example: as it stands it changes nothing; with its sample lines turned on,
// every option it shows is appended and nothing is refused.
TEST_F(ConfigurationTest, ShippedExampleIsReadWithoutComplaint) {
  std::ifstream in(VELLOX_SOURCE_DIR "/config/vellox_api_client.cfg.example", std::ios::binary);
  ASSERT_TRUE(in.good());
  std::stringstream example;
  example << in.rdbuf();
  // "#name = value" lines are the samples; other comments stay.
  std::string samples_on;
  std::string line;
  while (std::getline(example, line)) {
    // A line is a sample when '#' is followed by at least one lower-case letter or underscore and
    // then " = ". Worked example: for "#host = x" name_end is 5, the text from there starts with "
    // = ", and "host = x" is written; for "# note" name_end is 1, so the line stays a comment.
    const std::size_t name_end = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz_", 1);
    const bool sample = line.size() > 1 && line[0] == '#' && name_end != 1 && name_end != std::string::npos &&
                        line.compare(name_end, 3, " = ") == 0;
    samples_on += (sample ? line.substr(1) : line) + "\n";
  }

  // The same fixture is configured twice; configure rebuilds the list each time, so the second
  // result holds only what the samples add.
  write_configuration(example.str());
  configure({"cmd"});
  EXPECT_EQ(typed_and_appended(), Arguments{"cmd"});
  EXPECT_FALSE(colors::g_enable_colors);

  write_configuration(samples_on);
  configure({"cmd"});
  EXPECT_EQ(typed_and_appended(), (Arguments{"cmd", "--host", "vellox.example.com", "--access_token",
                                             "your-access-token", "--request_timeout", "60", "--api_version", "3.2",
                                             "--media_type", "application/json", "--page_size", "100"}));
  // The samples leave the level at Info and add no error, so the log holds only load lines.
  EXPECT_EQ(logger_->level(), logging::Level::Info);
  for (const LogLine& line : log_lines()) {
    EXPECT_EQ(line.message, "Load 'vellox_api_client.cfg'") << line;
  }
}

// A file name given to the constructor replaces the default, and the load line names that file.
TEST_F(ConfigurationTest, AFileNamedOtherwiseCanBeRead) {
  write_file("other.cfg", "[arguments]\nhost = h\n");
  run::argument_list() = {"vellox_api_client"};
  run::ArgumentsConfiguration configuration("other.cfg");
  configuration.configure_defaults();
  EXPECT_EQ(typed_and_appended(), (Arguments{"--host", "h"}));
  const std::vector<LogLine> lines = log_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].message, "Load 'other.cfg'");
}

}  // namespace
