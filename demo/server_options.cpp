/*
 * Turns the demo server's arguments into ServerOptions, then settles the user name and password
 * the demo accepts. parse_server_options reads the arguments left to right. Flags stand alone, and
 * every other option takes the argument after it. Anything it cannot use becomes a UsageError.
 * load_credentials takes the finished options and the program's path and fills whatever the
 * command line left out from the [demo_server] section of an INI settings file. whole_number is
 * the one bounds check for numeric values.
 */
#include "demo/server_options.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "src/ini/document.h"

namespace vellox::demo {
namespace {

// Accepts only text that from_chars reads to its very end as a decimal number within [low, high].
// For 1..65535, "8080" passes, "80x" fails on the end check, "+1" fails because from_chars takes
// no plus sign, and "70000" fails the range. Every failure gives the same message naming the
// option.
long long whole_number(const std::string& option, const std::string& text, long long low, long long high) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    throw UsageError(option + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                     ", not '" + text + "'");
  }
  return value;
}

}  // namespace

std::string server_usage() {
  return "usage: vellox_demo_server [--port N] [--cert FILE --key FILE] [--config FILE]\n"
         "                          [--user NAME] [--password WORD] [--csv-report-bytes N]\n"
         "                          [--ready-reports]\n"
         "\n"
         "A local Vellox server for trying vellox_api_client: HTTPS on 127.0.0.1 with a\n"
         "self-signed certificate, an in-memory data set, every operation of the API.\n"
         "Prints \"certificate: PATH\" and then \"port: N\" on standard output once it serves;\n"
         "stops on SIGINT or SIGTERM.\n"
         "\n"
         "  --port N              listen on port N (default: a free port)\n"
         "  --cert FILE --key FILE  serve with this PEM certificate and key\n"
         "  --config FILE         settings file with the [demo_server] user and password\n"
         "                        (default: demo_server.cfg beside the program)\n"
         "  --user NAME           user name that token_create accepts\n"
         "  --password WORD       password that token_create accepts\n"
         "  --csv-report-bytes N  make every CSV report at least N bytes long\n"
         "  --ready-reports       make each such report once and serve it ready, with its\n"
         "                        length, as a file server would\n"
         "  -h, --help            show this help and exit\n";
}

// A value option given twice keeps its last value. --help does not stop the loop, so a bad
// argument after it still throws.
ServerOptions parse_server_options(const std::vector<std::string>& arguments) {
  ServerOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "-h" || option == "--help") {
      options.help = true;
      continue;
    }
    if (option == "--ready-reports") {
      options.ready_reports = true;
      continue;
    }
    // A word that is neither a flag nor a value option is reported as unknown before any value is
    // looked for.
    if (option != "--port" && option != "--cert" && option != "--key" && option != "--config" && option != "--user" &&
        option != "--password" && option != "--csv-report-bytes") {
      throw UsageError("unknown argument '" + option + "'");
    }
    // The value is the next argument whatever it looks like, so "--user --port" sets the user to
    // "--port"; ++i makes the loop skip it.
    if (i + 1 >= arguments.size()) throw UsageError(option + " needs a value");
    const std::string& value = arguments[++i];
    // The last else is --csv-report-bytes, which is bounded to 0..2^40.
    if (option == "--port")
      options.port = static_cast<int>(whole_number(option, value, 1, 65535));
    else if (option == "--cert")
      options.certificate_path = value;
    else if (option == "--key")
      options.key_path = value;
    else if (option == "--config")
      options.config_path = value;
    else if (option == "--user")
      options.user = value;
    else if (option == "--password")
      options.password = value;
    else
      options.csv_report_bytes = static_cast<std::size_t>(whole_number(option, value, 0, 1LL << 40));
  }
  // A certificate path without a key path, or the reverse, is refused; both empty means a
  // self-signed identity.
  if (options.certificate_path.empty() != options.key_path.empty()) {
    throw UsageError("--cert and --key go together");
  }
  return options;
}

Credentials load_credentials(const ServerOptions& options, const std::string& program_path) {
  Credentials credentials;
  // With both given on the command line, no settings file is looked for or needed.
  if (options.user && options.password) return {*options.user, *options.password};

  std::filesystem::path file = options.config_path;
  if (file.empty()) {
    const std::filesystem::path folder = std::filesystem::path(program_path).parent_path();
    // The first candidate that is a regular file wins; a directory of that name is passed over.
    for (const std::filesystem::path& candidate :
         {folder / "demo_server.cfg", folder / ".." / "share" / "vellox_api_client" / "demo_server.cfg"}) {
      if (std::filesystem::is_regular_file(candidate)) {
        file = candidate;
        break;
      }
    }
    if (file.empty()) {
      throw UsageError("no demo_server.cfg beside the program; give --config FILE or --user and --password");
    }
  }
  std::ifstream stream(file);
  if (!stream) throw UsageError("cannot read the settings file '" + file.string() + "'");
  std::stringstream text;
  text << stream.rdbuf();
  // Parse and lookup errors are rethrown as UsageError, so the caller's usage handling reports
  // them too.
  try {
    const ini::Document document = ini::Document::parse(text.str(), file.string());
    // A command-line value beats the file, and a key the file lacks becomes an empty string.
    credentials.user = options.user.value_or(document.get("demo_server", "user").value_or(""));
    credentials.password = options.password.value_or(document.get("demo_server", "password").value_or(""));
  } catch (const std::exception& error) {
    throw UsageError("the settings file '" + file.string() + "' is refused: " + error.what());
  }
  // Empty counts as missing, so a file line such as "password =" is refused here.
  if (credentials.user.empty() || credentials.password.empty()) {
    throw UsageError("the settings file '" + file.string() + "' needs 'user' and 'password' in [demo_server]");
  }
  return credentials;
}

}  // namespace vellox::demo
