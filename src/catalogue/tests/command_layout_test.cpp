/*
 * Drives the main parser of one client built from the real catalogue. The tests check the help
 * layout of generated commands (group titles and their order, default texts, media type) and the
 * parsed defaults and abbreviations. They also cover usage errors exiting with status 2 and the
 * TokenApi commands, which have no authentication options while every other command requires host
 * and access token. A fixture lays out a hand-made command to check name stripping, raw line
 * layout, zero-or-more values, required query options and coloured titles. ParseOutcome reports
 * the exit status and the out and err texts instead of ending the process.
 */
#include <gtest/gtest.h>

#include <memory>

#include "generated/hand_written_runtime/catalogue.h"
#include "src/catalogue/arguments_record.h"
#include "src/catalogue/colors.h"
#include "src/run/api_cli_client.h"
#include "src/run/parsers_manager.h"

namespace {

using Strings = std::vector<std::string>;

// One client for the whole suite: the catalogue is the same in every test.
const run::ApiCliClient& client() {
  // A function-local static, built on first call and reused, so the whole catalogue is walked only
  // once for the suite.
  static const run::ApiCliClient built;
  return built;
}

cli::ParseOutcome parse(const Strings& args) { return client().parsers_manager().main_parser().parse(args); }

// Throws so that a missing TokenApi fails the test, rather than reading front() of an empty list.
std::string token_command() {
  const vellox::api::ServiceDesc* token = catalogue::DICT_API_SERVICES.find("TokenApi");
  if (token == nullptr || token->operations.empty()) throw std::logic_error("no TokenApi operation");
  const std::string_view name = token->operations.front().name;
  return std::string(name.substr(0, name.size() - catalogue::FUNCTION_NAME_POSTFIX.size()));
}

// The positions of the titles in the text; npos where a title is missing.
std::vector<std::size_t> positions(const std::string& text, const Strings& titles) {
  std::vector<std::size_t> at;
  // Matching the title followed by ":\n" only finds group headings, not other mentions of the
  // words.
  for (const std::string& title : titles) at.push_back(text.find(title + ":\n"));
  return at;
}

TEST(CommandLayoutTest, CsvReportHelpShowsGroupsInOrder) {
  const cli::ParseOutcome outcome = parse({"reports_audit_list", "-h"});
  ASSERT_TRUE(outcome.exited);
  EXPECT_EQ(outcome.exit_status, 0);
  const std::string& help = outcome.out;
  const auto at = positions(help, {"Optional Arguments", "Connection Arguments", "API Arguments",
                                   "Authentication Arguments", "Query Arguments"});
  for (std::size_t i = 0; i < at.size(); ++i) ASSERT_NE(at[i], std::string::npos) << i << "\n" << help;
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end())) << help;
  // This command has no body, so its help must contain no body group.
  EXPECT_EQ(help.find("Body Arguments"), std::string::npos);
  EXPECT_NE(help.find("Media type for the response (default: text/csv)."), std::string::npos);
  EXPECT_NE(help.find("Timeout in seconds for API request (default: 60 seconds)."), std::string::npos);
  EXPECT_NE(help.find("API version to be used (default: " + std::string(vellox::api::API_VERSION) + ")."),
            std::string::npos);
  EXPECT_NE(help.find("HOST of the RESTful API server."), std::string::npos);
  EXPECT_NE(help.find("Access Token to authenticate with the Vellox server."), std::string::npos);

  const cli::ParseOutcome other = parse({"reports_usage_list_with_http_info", "-h"});
  // Only the stripped name is registered as a command, so the suffixed name is a usage error.
  EXPECT_EQ(other.exit_status, 2);  // the command name carries no suffix
}

TEST(CommandLayoutTest, JsonOperationsNameJsonAndStoreNoMediaType) {
  const cli::ParseOutcome outcome = parse({"accounts_list", "-h"});
  EXPECT_NE(outcome.out.find("Media type for the response (default: application/json)."), std::string::npos);
  for (const char* command : {"accounts_list", "reports_audit_list"}) {
    const cli::ParseOutcome run = parse({command, "--host", "h", "--access_token", "t"});
    ASSERT_FALSE(run.exited) << run.err;
    // The help names the default media type, yet the parsed value is monostate for both JSON and
    // CSV commands. The default is shown in the help, but no value is stored.
    const cli::Value* media_type = run.result.find("media_type");
    ASSERT_NE(media_type, nullptr);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*media_type)) << command;
  }
}

TEST(CommandLayoutTest, DefaultsAndAbbreviations) {
  const cli::ParseOutcome plain = parse({"accounts_list", "--host", "h", "--access_token", "t"});
  ASSERT_FALSE(plain.exited) << plain.err;
  // The untouched default is an integer (60LL), while a value given on the command line below
  // stays the text "30".
  EXPECT_EQ(*plain.result.find("request_timeout"), cli::Value(60LL));
  EXPECT_EQ(*plain.result.find("skip_ssl_verification"), cli::Value(false));
  EXPECT_EQ(*plain.result.find("api_version"), cli::Value(std::string(vellox::api::API_VERSION)));
  EXPECT_EQ(*plain.result.find("host"), cli::Value(std::string("h")));
  EXPECT_EQ(*plain.result.find("access_token"), cli::Value(std::string("t")));
  EXPECT_NE(std::any_cast<run::Invoker>(&plain.result.func), nullptr);

  const cli::ParseOutcome abbreviated =
      parse({"accounts_list", "--host", "h", "--access_token", "t", "--req", "30", "--skip"});
  ASSERT_FALSE(abbreviated.exited) << abbreviated.err;
  EXPECT_EQ(*abbreviated.result.find("request_timeout"), cli::Value(std::string("30")));
  EXPECT_EQ(*abbreviated.result.find("skip_ssl_verification"), cli::Value(true));
}

TEST(CommandLayoutTest, UsageErrors) {
  const Strings cases[] = {
      {"accounts_list", "--host", "h", "--access_token", "t", "--a", "x"},  // --api_version or --access_token
      {"accounts_list", "--host", "h", "--access_token", "t", "--no_such_option", "x"},
      {"accounts_list", "--host", "h"},                    // --access_token missing
      {"accounts_list", "--access_token", "t"},            // --host missing
      {"accounts_list", "--host", "h", "--access_token"},  // value missing
      {"no_such_command"},
  };
  // args.back() labels each failure with the last word of the case.
  for (const Strings& args : cases) {
    const cli::ParseOutcome outcome = parse(args);
    EXPECT_TRUE(outcome.exited) << args.back();
    EXPECT_EQ(outcome.exit_status, 2) << args.back();
    EXPECT_FALSE(outcome.err.empty());
  }
}

TEST(CommandLayoutTest, TokenServiceHasNoAuthentication) {
  const std::string command = token_command();
  const cli::ParseOutcome help = parse({command, "-h"});
  // TokenApi commands get no authentication group, so "--access_token" is an unknown option there.
  EXPECT_EQ(help.out.find("Authentication Arguments"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("--access_token"), std::string::npos);

  const cli::ParseOutcome with_token = parse({command, "--host", "h", "--access_token", "t"});
  EXPECT_EQ(with_token.exit_status, 2);

  // Without --access_token, its only failing option, it may still miss required body or
  // query options; those are named, --access_token is not.
  const cli::ParseOutcome without = parse({command, "--host", "h"});
  EXPECT_EQ(without.err.find("--access_token"), std::string::npos) << without.err;
  if (!without.exited) {
    EXPECT_EQ(without.result.find("access_token"), nullptr);
  }
}

TEST(CommandLayoutTest, EveryOtherCommandRequiresHostAndAccessToken) {
  std::size_t checked = 0;
  for (const auto& [service_name, service] : catalogue::DICT_API_SERVICES) {
    if (service_name == "TokenApi") continue;
    for (const auto& [method_name, method] : run::ApiCliClient::api_mehtods_of_service(*service)) {
      // The same suffix stripping as the registered command names.
      const std::string command(method_name.substr(0, method_name.size() - catalogue::FUNCTION_NAME_POSTFIX.size()));
      const cli::ParseOutcome no_token = parse({command, "--host", "h"});
      EXPECT_EQ(no_token.exit_status, 2) << command;
      EXPECT_NE(no_token.err.find("--access_token"), std::string::npos) << command << no_token.err;
      const cli::ParseOutcome no_host = parse({command, "--access_token", "t"});
      EXPECT_EQ(no_host.exit_status, 2) << command;
      EXPECT_NE(no_host.err.find("--host"), std::string::npos) << command << no_host.err;
      ++checked;
    }
  }
  EXPECT_GT(checked, 100u);
}

// A command laid out from a hand-made record.
class HandMadeCommandTest : public ::testing::Test {
 protected:
  // The colour switch is set before add_command, so titles are coloured at layout time. It is then
  // reset so later tests start with colours off. The hand-made command has an optional and a
  // required query option, a zero-or-more list option and a help text with a line feed.
  void lay_out(bool colors) {
    colors::g_enable_colors = colors;
    manager_ = std::make_unique<run::ParsersManager>();
    record_.query_arguments.emplace_back("limit", "How many.", false);
    record_.query_arguments.emplace_back("zone", "", true);
    record_.body_arguments.emplace_back("labels", "Labels, one word each.", false, "*");
    record_.body_arguments.emplace_back("name", "First line.\nSecond line.", false);
    // The name holds the suffix twice, and the registered command is "demo_run", so both
    // occurrences are removed. The callback does nothing and returns an empty OutcomeRecord.
    manager_->add_command(
        "demo_with_http_info_run_with_http_info", record_, "Runs a demo.", description_,
        [](const cli::ParseResult&) { return outcome::OutcomeRecord{}; }, true);
    colors::g_enable_colors = false;
  }
  cli::ParseOutcome parse(const Strings& args) const { return manager_->main_parser().parse(args); }

  // A line feed followed by a 300-character line checks that the description is neither joined nor
  // re-wrapped.
  std::string description_ = "Two lines follow.\n" + std::string(300, 'x');
  catalogue::ArgumentsRecord record_;
  std::unique_ptr<run::ParsersManager> manager_;
};

TEST_F(HandMadeCommandTest, NameDescriptionAndRawLayout) {
  lay_out(false);
  const cli::ParseOutcome help = parse({"demo_run", "-h"});
  ASSERT_TRUE(help.exited);
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.out.find(description_), std::string::npos) << help.out;  // line break kept, long line whole
  EXPECT_NE(help.out.find("First line.\n"), std::string::npos);
  // With colours off, the help contains no escape character.
  EXPECT_EQ(help.out.find('\x1b'), std::string::npos);
  const auto at = positions(help.out, {"Authentication Arguments", "Query Arguments", "Body Arguments"});
  for (std::size_t position : at) ASSERT_NE(position, std::string::npos) << help.out;
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  // Options are listed in record order, not sorted.
  EXPECT_LT(help.out.find("--limit"), help.out.find("--zone"));
  EXPECT_LT(help.out.find("--labels"), help.out.find("--name"));
  EXPECT_NE(manager_->main_parser().format_help(200).find("demo_run"), std::string::npos);
}

TEST_F(HandMadeCommandTest, ZeroOrMoreValuesAndRequiredQuery) {
  lay_out(false);
  const Strings base{"demo_run", "--host", "h", "--access_token", "t", "--zone", "z"};
  const cli::ParseOutcome absent = parse(base);
  ASSERT_FALSE(absent.exited) << absent.err;
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*absent.result.find("labels")));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*absent.result.find("limit")));

  // Giving "--labels" with no words yields an empty list, which is different from monostate when
  // absent.
  Strings empty_list = base;
  empty_list.push_back("--labels");
  const cli::ParseOutcome empty = parse(empty_list);
  ASSERT_FALSE(empty.exited) << empty.err;
  EXPECT_EQ(*empty.result.find("labels"), cli::Value(Strings{}));

  Strings two = base;
  for (const char* word : {"--labels", "a", "b", "--name", "n"}) two.push_back(word);
  const cli::ParseOutcome given = parse(two);
  ASSERT_FALSE(given.exited) << given.err;
  EXPECT_EQ(*given.result.find("labels"), cli::Value(Strings{"a", "b"}));
  EXPECT_EQ(*given.result.find("name"), cli::Value(std::string("n")));

  // Leaving out the required "--zone" fails with status 2 and names the option.
  const cli::ParseOutcome no_zone = parse({"demo_run", "--host", "h", "--access_token", "t"});
  EXPECT_EQ(no_zone.exit_status, 2);
  EXPECT_NE(no_zone.err.find("--zone"), std::string::npos);
}

TEST_F(HandMadeCommandTest, TitlesAreColouredWhenTheSwitchIsOn) {
  lay_out(true);
  const cli::ParseOutcome help = parse({"demo_run", "-h"});
  const auto coloured = [](std::string_view colour, std::string_view title) {
    return std::string(colour) + std::string(title) + std::string(colors::NO_COLOR);
  };
  // The expected colours: connection and authentication titles green; API, query and body titles
  // magenta; the optional group yellow.
  for (const auto& [colour, title] :
       std::vector<std::pair<std::string_view, std::string_view>>{{colors::YELLOW, "Optional Arguments"},
                                                                  {colors::GREEN, "Connection Arguments"},
                                                                  {colors::MAGENTA, "API Arguments"},
                                                                  {colors::GREEN, "Authentication Arguments"},
                                                                  {colors::MAGENTA, "Query Arguments"},
                                                                  {colors::MAGENTA, "Body Arguments"}}) {
    EXPECT_NE(help.out.find(coloured(colour, title)), std::string::npos) << title << "\n" << help.out;
  }
}

}  // namespace
