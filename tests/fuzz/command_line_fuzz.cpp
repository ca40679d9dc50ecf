// Parses an argument list split from the input at NUL bytes with a parser that has the
// shapes the program's parser has: flags that combine (-cv), short options with joined
// values (-n5), long options that share beginnings (so abbreviations may be ambiguous),
// --name=value, lists, a required option, an option that looks like a negative number,
// and sub-commands (one laid out at once, two laid out at first use). The first word is a
// COLUMNS setting: when it holds a width, the help screens and usage lines are laid out
// for it. Parsing never throws; it ends in values, in help (status 0, the screen on
// standard output) or in a usage error (status 2, usage and error on standard error), and
// the same list parsed again gives the same outcome.
// Fuzz target libraries: vellox_cli
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/cli/parser.h"
#include "src/cli/terminal_width.h"

namespace {

void fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "%s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

cli::OptionSettings option(std::vector<std::string> tokens, cli::Kind kind = cli::Kind::Store, std::string help = {}) {
  cli::OptionSettings spec;
  spec.tokens = std::move(tokens);
  spec.kind = kind;
  spec.help = std::move(help);
  return spec;
}

cli::OptionSettings list_option(std::string token) {
  cli::OptionSettings spec = option({std::move(token)}, cli::Kind::Store, "one or more regions, or none");
  spec.zero_or_more = true;
  return spec;
}

void add_common(cli::Parser& parser) {
  cli::Group& group = parser.add_group("Optional Arguments");
  group.add(option({"-h", "--help"}, cli::Kind::Help, "show this help message and exit"));
  group.add(option({"-c", "--color"}, cli::Kind::StoreTrue, "colour the output"));
  group.add(option({"-v", "--verbose"}, cli::Kind::StoreTrue));
}

void lay_out_list(cli::Parser& parser) {
  add_common(parser);
  cli::Group& query = parser.add_group("Query Arguments");
  cli::OptionSettings page = option({"--page"}, cli::Kind::Store, "page number");
  page.default_value = std::string("1");
  query.add(std::move(page));
  query.add(option({"--page_size"}, cli::Kind::Store, "entries per page"));
  query.add(option({"--search", "-s"}, cli::Kind::Store, "a word to look for in the names"));
  query.add(option({"-1"}, cli::Kind::StoreTrue, "only the first"));
  parser.set_func(std::string("list"));
}

struct Frame {
  cli::Parser main{"vellox_api_client", "Calls the API.", true};
  std::vector<std::string> commands{"token_create", "policies_list", "policies_get"};
  cli::Commands* list = nullptr;

  Frame() {
    add_common(main);
    cli::Group& connection = main.add_group("Connection");
    connection.add(option({"--host"}, cli::Kind::Store, "the server's address"));
    connection.add(option({"--hostname_check"}, cli::Kind::StoreTrue));
    connection.add(option({"-n", "--retries"}, cli::Kind::Store, "how often to try"));
    list = &main.add_commands("API commands", "<COMMAND>");

    cli::Parser& token = list->add_command(commands[0], "Creates a token.", "Creates a token\n  for a user.", true);
    add_common(token);
    cli::Group& body = token.add_group("Body Arguments");
    cli::OptionSettings username = option({"--username"}, cli::Kind::Store, "the user (required)");
    username.required = true;
    body.add(std::move(username));
    body.add(option({"--password"}, cli::Kind::Store, "the password"));
    body.add(option({"--passphrase_hint"}, cli::Kind::Store,
                    "a long help text that has to be wrapped over "
                    "several lines when the terminal is narrow"));
    body.add(list_option("--regions"));
    body.add(option({"--skip_ssl_verification"}, cli::Kind::StoreTrue));
    token.set_func(std::string("token"));

    list->add_command(commands[1], "Lists policies.", "", false, lay_out_list);
    list->add_command(commands[2], "Gets one policy.", "Gets one policy by its id.", false, [](cli::Parser& parser) {
      add_common(parser);
      cli::OptionSettings id = option({"--policy_id"}, cli::Kind::Store, "the policy's id");
      id.required = true;
      parser.add_group("Path Arguments").add(std::move(id));
    });
  }
};

Frame& frame() {
  static Frame built;
  return built;
}

bool same_outcome(const cli::ParseOutcome& a, const cli::ParseOutcome& b) {
  return a.exited == b.exited && a.exit_status == b.exit_status && a.out == b.out && a.err == b.err &&
         a.result.entries == b.result.entries && a.result.command == b.result.command;
}

void check_outcome(const Frame& parsers, const std::vector<std::string>& words, const cli::ParseOutcome& outcome) {
  const std::string shown = words.empty() ? std::string() : words.front();
  if (outcome.exited) {
    if (outcome.exit_status == 0 && (outcome.out.empty() || !outcome.err.empty())) fail("help without a screen", shown);
    if (outcome.exit_status == 2 && (outcome.err.rfind("usage: ", 0) != 0 || !outcome.out.empty())) {
      fail("a usage error without its usage line", outcome.err);
    }
    if (outcome.exit_status != 0 && outcome.exit_status != 2) fail("an exit status other than 0 or 2", outcome.err);
    return;
  }
  if (outcome.exit_status != 0 || !outcome.out.empty() || !outcome.err.empty()) fail("values with output", outcome.err);
  const cli::ParseResult& result = outcome.result;
  if (!result.command.empty() && result.command != parsers.commands[0] && result.command != parsers.commands[1] &&
      result.command != parsers.commands[2]) {
    fail("a command that is not among the choices", result.command);
  }
  if (result.func.has_value() != (result.command == parsers.commands[0] || result.command == parsers.commands[1])) {
    fail("the command's default entry is missing or stray", result.command);
  }
  const char* required = result.command == parsers.commands[0]   ? "username"
                         : result.command == parsers.commands[2] ? "policy_id"
                                                                 : nullptr;
  if (required != nullptr) {
    const cli::Value* value = result.find(required);
    if (value == nullptr || !std::holds_alternative<std::string>(*value))
      fail("a required option is missing", required);
  }
  for (const char* flag : {"color", "verbose"}) {
    const cli::Value* value = result.find(flag);
    if (value == nullptr || !std::holds_alternative<bool>(*value)) fail("a flag without its boolean entry", flag);
  }
}

void check_help(const cli::Parser& parser, int columns) {
  const std::string usage = parser.format_usage(columns);
  const std::string help = parser.format_help(columns);
  if (usage.rfind("usage: ", 0) != 0) fail("a usage line that does not begin with usage", usage);
  if (help.rfind(usage, 0) != 0) fail("a help screen that does not begin with the usage line", help);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Frame& parsers = frame();
  std::vector<std::string> words;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty() && words.size() < 64) {
    const std::size_t end = input.find('\0');
    words.emplace_back(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
  std::optional<int> columns;
  if (!words.empty()) {
    columns = cli::parse_columns(words.front());
    words.erase(words.begin());
  }

  const cli::ParseOutcome outcome = parsers.main.parse(words);
  check_outcome(parsers, words, outcome);
  if (!same_outcome(outcome, parsers.main.parse(words))) fail("a second parse gives another outcome", outcome.err);

  // Widths beyond any terminal only make long lines; they are tried up to a bound.
  if (columns && *columns <= 4096) {
    check_help(parsers.main, *columns);
    for (const std::string& name : parsers.commands) check_help(*parsers.list->find(name), *columns);
  }
  return 0;
}
