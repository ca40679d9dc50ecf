// Every credential option of the real catalogue, and every credential field name, written
// as a key of the configuration file in each shape that the reader accepts or refuses: no
// line of the log shows the secret value.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "src/catalogue/colors.h"
#include "src/catalogue/credential_option_names.h"
#include "src/log/credential_names.h"
#include "src/log/log_file.h"
#include "src/run/argument_list.h"
#include "src/run/configuration.h"

namespace fs = std::filesystem;

namespace {

// The secret holds what the reader's messages escape: a backslash, both quotes.
constexpr std::string_view SECRET = "Q4mZ8p\\L2wRk7'\"";
// Each piece is a stretch of SECRET that lies between the characters the messages escape, so the
// secret is still found if escaping changes those characters.
const char* const PIECES[] = {"q4mz8p", "l2wrk7"};  // compared in lower case

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Option names and, for a body option of a nested model, its field's own name too when that
// name is a credential name on its own (`url` is one only under `webhook`, as `webhook__url`).
std::set<std::string> credential_keys() {
  std::set<std::string> keys;
  for (const std::string& name : catalogue::credential_option_names()) {
    keys.insert(name);
    // Takes the part after the last "__" as the field's own name. For "a__b", "b" is added only if
    // the rule calls "b" a credential by itself.
    const std::size_t nested = name.rfind("__");
    if (nested == std::string::npos) continue;
    const std::string field = name.substr(nested + 2);
    if (masking::is_credential_name(field)) keys.insert(field);
  }
  return keys;
}

// what labels the trace, file builds the configuration text from a key and the secret, and refused
// says whether the reader must reject the whole file.
struct Shape {
  const char* what;
  std::string (*file)(const std::string& key, const std::string& secret);
  bool refused;
};

// The first six shapes must be read, and the remaining seven must be refused.
const Shape SHAPES[] = {
    {"one line", [](const std::string& k, const std::string& s) { return "[arguments]\n" + k + " = " + s + "\n"; },
     false},
    {"indented lines below the key",
     [](const std::string& k, const std::string& s) {
       return "[arguments]\n" + k + " =\n    " + s + "\n    " + s + "\n";
     },
     false},
    {"bare carriage returns",
     [](const std::string& k, const std::string& s) { return "[arguments]\r" + k + " : " + s + "\r"; }, false},
    {"a stray percent sign",
     [](const std::string& k, const std::string& s) { return "[arguments]\n" + k + " = " + s + "%\n"; }, false},
    {"referred to by another key with a stray percent sign",
     [](const std::string& k, const std::string& s) {
       // The secret reaches note only through the reference, so any message about the stray
       // percent sign must not show the expanded value.
       return "[DEFAULT]\n" + k + " = " + s + "%%\n[arguments]\nnote = %(" + k + ")s%\n";
     },
     false},
    {"referred to by the log level",
     [](const std::string& k, const std::string& s) {
       // log_level takes the secret through the reference, so configure_logging's complaint about
       // an unknown level must not quote that level.
       return "[DEFAULT]\n" + k + " = " + s + "\n[logging]\nlog_level = %(" + k + ")s\n";
     },
     false},
    {"before any section", [](const std::string& k, const std::string& s) { return k + " = " + s + "\n[arguments]\n"; },
     true},
    {"below the key, not indented",
     [](const std::string& k, const std::string& s) { return "[arguments]\n" + k + " =\n" + s + "\n"; }, true},
    {"a tab for the equals sign, CR LF line ends",
     [](const std::string& k, const std::string& s) { return "[arguments]\r\n" + k + "\t" + s + "\r\n"; }, true},
    {"a space for the equals sign and base64 padding, twice",
     [](const std::string& k, const std::string& s) {
       // With no separator before it, the secret is read as part of the key, and the second copy
       // of the line makes the reader complain about a duplicate option.
       return "[arguments]\n" + k + " " + s + "=\n" + k + " " + s + "=\n";
     },
     true},
    {"base64 alone below two keys",
     [](const std::string& k, const std::string& s) {
       // The secret stands alone on the line below each of two keys, with another key between
       // them.
       return "[arguments]\n" + k + " =\n" + s + "=\nhost = h\n" + k + "_2 =\n" + s + "=\n";
     },
     true},
    {"key twice",
     [](const std::string& k, const std::string& s) { return "[arguments]\n" + k + " = " + s + "\n" + k + " = x\n"; },
     true},
    {"not UTF-8", [](const std::string& k, const std::string& s) { return "[arguments]\n" + k + " = " + s + "\xe4\n"; },
     true},
};

class CredentialKeysInTheFile : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    // The directory is named by process id and cleared first. The working directory is changed
    // because the configuration and log files are used by relative name.
    directory_ = fs::temp_directory_path() / ("vellox_config_credential_keys_" + std::to_string(::getpid()));
    fs::remove_all(directory_);
    fs::create_directories(directory_);
    fs::current_path(directory_);
  }
  void TearDown() override {
    // The old working directory is restored before the temporary directory is removed.
    fs::current_path(previous_);
    fs::remove_all(directory_);
  }

  fs::path previous_;
  fs::path directory_;
};

TEST_F(CredentialKeysInTheFile, NoShapeShowsTheSecretInTheLog) {
  const std::set<std::string> keys = credential_keys();
  ASSERT_GT(keys.size(), 3u);
  // access_token must be among the keys, because the second test and the shapes rely on it.
  ASSERT_TRUE(keys.count("access_token"));
  for (const std::string& key : keys) {
    for (const Shape& shape : SHAPES) {
      SCOPED_TRACE(key + ": " + shape.what);
      const std::string file = shape.file(key, std::string(SECRET));
      {
        // Binary mode keeps bare carriage returns and CR LF pairs exactly as each shape writes
        // them.
        std::ofstream out("vellox_api_client.cfg", std::ios::binary | std::ios::trunc);
        out << file;
      }
      // Removing the log leaves only the current run's lines to check.
      fs::remove("vellox_api_client.log");
      {
        // The logger lives only inside this block, so it is destroyed, and g_logger is cleared,
        // before the log file is read.
        logging::Logger logger("vellox_api_client.log");
        logging::g_logger = &logger;
        colors::g_enable_colors = false;
        // configure_defaults appends to this global list, so it is reset for each run.
        run::argument_list() = {"vellox_api_client", "cmd"};
        run::ArgumentsConfiguration configuration;
        // config_parser holds a value exactly when the file was accepted.
        EXPECT_EQ(configuration.config_parser().has_value(), !shape.refused);
        configuration.configure_logging(logger);
        configuration.configure_defaults();
        logging::g_logger = nullptr;
      }
      std::ifstream in("vellox_api_client.log", std::ios::binary);
      const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // The whole log is lowered so that a leak with changed case is still found.
      for (const char* piece : PIECES) EXPECT_EQ(lower(log).find(piece), std::string::npos) << file << "\n" << log;
      // "Cannot read" must appear for refused shapes and be absent for accepted ones.
      EXPECT_EQ(log.find("Cannot read") != std::string::npos, shape.refused) << log;
    }
  }
  // Clears the global list so that later tests start with it empty.
  run::argument_list().clear();
}

// The shapes that are accepted do give the secret to the program: what the log hides is
// really there.
TEST_F(CredentialKeysInTheFile, AcceptedShapesGiveTheValueAsADefault) {
  // The temporary stream is flushed and closed at the end of this statement, before the
  // configuration reads the file.
  std::ofstream("vellox_api_client.cfg", std::ios::binary) << SHAPES[0].file("access_token", std::string(SECRET));
  logging::Logger logger("vellox_api_client.log");
  logging::g_logger = &logger;
  run::argument_list() = {"vellox_api_client", "cmd"};
  run::ArgumentsConfiguration configuration;
  configuration.configure_defaults();
  logging::g_logger = nullptr;
  // The configured value is appended after the typed words as a separate option word and value
  // word.
  EXPECT_EQ(run::argument_list(),
            (std::vector<std::string>{"vellox_api_client", "cmd", "--access_token", std::string(SECRET)}));
  run::argument_list().clear();
}

}  // namespace
