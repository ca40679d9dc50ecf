// Fuzz target libraries: vellox_run
//
// Turns the input into a configuration file that holds a secret under credential keys, in
// every shape a careless file takes (values below their key, indented or not, keys without
// their equals sign, equals signs, escapes, quotes and percent signs inside values,
// duplicates, bad lines, references, all three kinds of line ends), reads it as the program
// does at start (reading, the log level, the defaults, the "Request: %s" line of the
// argument list with the defaults appended) and aborts when any logged line shows a piece
// of the secret.
//
// The secret is made of runs of at least four of the letters Q, X, Z and J, joined by other
// characters; no other text of the file holds any of these letters, and no message of the
// program holds four of them in a row. So a run of four such letters, in any letter case,
// in the log is a piece of the secret.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/catalogue/colors.h"
#include "src/log/argument_masking.h"
#include "src/log/log_file.h"
#include "src/run/argument_list.h"
#include "src/run/configuration.h"
#include "tests/fuzz/input_bytes.h"
#include "tests/fuzz/private_directory.h"

namespace {

using fuzz::InputBytes;

constexpr std::string_view CREDENTIAL_KEYS[] = {
    "access_token", "password",           "secret_access_key", "client_secret", "api_key",
    "Token",        "ACCESS_TOKEN",       "PassWord",          "authorization", "cookie",
    "set-cookie",   "slack__webhook_url", "smtp__password",    "my password",   "private_key"};
constexpr std::string_view PLAIN_KEYS[] = {
    "host", "request_timeout", "api_version",           "media_type", "name", "note", "log_level",
    "c",    "color",           "skip_ssl_verification", "page_size",  "other"};
constexpr std::string_view SECTIONS[] = {"[arguments]", "[logging]", "[DEFAULT]", "[other]", "[arguments] trailing"};
// What stands between a credential key and its value: the usual delimiters, and white
// space alone (the equals sign forgotten).
constexpr std::string_view SEPARATORS[] = {" = ", "=", ": ", ":", " ", "\t", " =", "= ", " : ", "  =  "};
// What joins the runs of the secret: characters that the messages escape or that mean
// something to the reader.
constexpr std::string_view JOINS[] = {"",   "=", ":",  "\\",   "\\n",  "'",        "\"",           "%", "%%", "%(",
                                      ")s", " ", "\t", "\x01", "\x7f", "\xc3\xa9", "\xe2\x82\xac", "#", ";",  "[",
                                      "]",  "-", "/",  "+",    "==",   "\xc2\x85", "\xe4"};
constexpr std::string_view INDENTS[] = {"", "", " ", "    ", "\t"};
constexpr std::string_view LINE_ENDS[] = {"\n", "\r", "\r\n"};
// Letters, digits and marks of the other text: none of Q, X, Z or J.
constexpr std::string_view FILLER = "abcdefghiklmnoprstuvwy0123456789 -_./";

constexpr char SECRET_LETTERS[] = {'Q', 'X', 'Z', 'J'};

std::string make_secret(InputBytes& input) {
  std::string secret;
  const unsigned runs = 1 + input.next() % 3;
  for (unsigned run = 0; run < runs; ++run) {
    const bool joined = run > 0 || input.next() % 4 == 0;
    if (joined) secret += input.pick(JOINS);
    const unsigned length = 4 + input.next() % 5;
    for (unsigned i = 0; i < length; ++i) secret += SECRET_LETTERS[input.next() % 4];
  }
  if (input.next() % 3 == 0) secret += input.pick(JOINS);
  return secret;
}

std::string make_filler(InputBytes& input) {
  std::string text;
  const unsigned length = 1 + input.next() % 8;
  for (unsigned i = 0; i < length; ++i) text += FILLER[input.next() % FILLER.size()];
  return text;
}

// The configuration file that the input describes: lines built one step at a time. Every
// byte is taken in its own statement, so that the file is the same whatever the compiler.
std::string make_file(InputBytes& input) {
  std::string file;
  std::string end = "\n";
  std::string last_credential_line;
  std::string last_plain_key = "host";
  for (int step = 0; step < 60 && !input.spent(); ++step) {
    const std::string indent(input.pick(INDENTS));
    const unsigned kind = input.next() % 14;
    if (kind == 0) {
      file += std::string(input.pick(SECTIONS)) + end;
    } else if (kind == 1) {  // a credential and its value on one line
      const std::string key(input.pick(CREDENTIAL_KEYS));
      const std::string separator(input.pick(SEPARATORS));
      const std::string secret = make_secret(input);
      last_credential_line = indent + key + separator + secret;
      file += last_credential_line + end;
    } else if (kind == 2) {  // the value alone on the line below its key, indented or not
      const std::string key(input.pick(CREDENTIAL_KEYS));
      const std::string below(input.pick(INDENTS));
      const std::string secret = make_secret(input);
      file += indent + key + " =" + end + below + secret + end;
    } else if (kind == 3) {  // a value that goes on over indented lines
      const std::string key(input.pick(CREDENTIAL_KEYS));
      const std::string secret = make_secret(input);
      file += indent + key + " = " + secret + end;
      const unsigned more = 1 + input.next() % 3;
      for (unsigned i = 0; i < more; ++i) {
        const std::string piece = make_secret(input);
        file += "        " + piece + end;
      }
    } else if (kind == 4) {
      last_plain_key = std::string(input.pick(PLAIN_KEYS));
      const std::string value = make_filler(input);
      file += indent + last_plain_key + " = " + value + end;
    } else if (kind == 5) {  // a line that is no entry
      const std::string words = make_filler(input);
      file += indent + words + end;
    } else if (kind == 6) {  // the last credential line again
      if (!last_credential_line.empty()) file += last_credential_line + end;
    } else if (kind == 7) {  // the last other key again
      const std::string value = make_filler(input);
      file += last_plain_key + " = " + value + end;
    } else if (kind == 8) {  // a comment or a blank line
      const bool comment = input.next() % 2 == 0;
      const std::string words = comment ? make_filler(input) : std::string();
      file += (comment ? "# " + words : std::string()) + end;
    } else if (kind == 9) {
      end = std::string(input.pick(LINE_ENDS));
    } else if (kind == 10) {  // references to credentials
      const std::string key(input.pick(CREDENTIAL_KEYS));
      const std::string reference = "%(" + key + ")s";
      const unsigned shape = input.next() % 4;
      if (shape == 0) {
        file += "log_level = " + reference + end;
      } else if (shape == 1) {
        const std::string plain(input.pick(PLAIN_KEYS));
        const std::string before = make_filler(input);
        file += plain + " = " + before + reference + end;
      } else if (shape == 2) {
        const std::string secret = make_secret(input);
        const std::string missing = make_filler(input);
        file += key + " = " + secret + "%(" + missing + ")s" + end;
      } else {
        const std::string plain(input.pick(PLAIN_KEYS));
        file += plain + " = " + reference + "%" + end;
      }
    } else if (kind == 11) {  // a reference to a key that is not there
      const std::string plain(input.pick(PLAIN_KEYS));
      const std::string missing = make_filler(input);
      file += plain + " = %(" + missing + ")s" + end;
    } else if (kind == 12) {  // a credential written before any section
      const std::string key(input.pick(CREDENTIAL_KEYS));
      const std::string separator(input.pick(SEPARATORS));
      const std::string secret = make_secret(input);
      file = key + separator + secret + end + file;
    } else {  // a credential whose value refers to another key
      const std::string key(input.pick(CREDENTIAL_KEYS));
      const std::string first = make_secret(input);
      const std::string plain(input.pick(PLAIN_KEYS));
      const std::string second = make_secret(input);
      file += key + " = " + first + "%(" + plain + ")s" + second + end;
    }
  }
  return file;
}

bool is_secret_letter(char c) {
  return c == 'q' || c == 'x' || c == 'z' || c == 'j' || c == 'Q' || c == 'X' || c == 'Z' || c == 'J';
}

// The first run of four secret letters in the text, or npos.
std::size_t secret_piece_at(std::string_view text) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    run = is_secret_letter(text[i]) ? run + 1 : 0;
    if (run == 4) return i - 3;
  }
  return std::string_view::npos;
}

std::string read_all(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every input is read in one private working directory, made at the first input.
  fuzz::enter_private_directory("vellox_config_refusal_fuzz");
  InputBytes input(data, size);
  const std::string file = make_file(input);
  {
    std::ofstream out("vellox_api_client.cfg", std::ios::binary | std::ios::trunc);
    out << file;
  }
  std::remove("vellox_api_client.log");
  {
    logging::Logger logger("vellox_api_client.log");
    logging::g_logger = &logger;
    logger.set_level("NOTSET");
    colors::g_enable_colors = false;
    run::argument_list() = {"vellox_api_client", "cmd"};
    // The start-up step that reads the file, as the program runs it.
    run::ArgumentsConfiguration configuration;
    configuration.configure_logging(logger);
    configuration.configure_defaults();
    // The keys of the file are option names written out in full, so the credential names
    // decide without the catalogue's list of options (which only adds abbreviations).
    LOG_INFO("Request: %s", masking::masked_argument_list(run::argument_list(), {}, configuration.secret_items()));
    logging::g_logger = nullptr;
  }
  const std::string log = read_all("vellox_api_client.log");
  const std::size_t piece = secret_piece_at(log);
  if (piece != std::string::npos) {
    std::fprintf(stderr, "A secret shows in the log.\n--- file ---\n%s\n--- log ---\n%s\n", file.c_str(), log.c_str());
    std::abort();
  }
  return 0;
}
