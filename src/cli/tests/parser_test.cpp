// Direct tests of the parser's interface: what building refuses, what the parse result
// holds, and how parse_or_exit ends the process.
#include "src/cli/parser.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <stdexcept>

#include "src/cli/help_formatter.h"

namespace cli {
namespace {

// Builds option settings from the tokens and the kind alone; every other field keeps its default,
// so a test sets required, default_value, zero_or_more or help on the returned copy itself.
OptionSettings option(std::vector<std::string> tokens, Kind kind = Kind::Store) {
  OptionSettings spec;
  spec.tokens = std::move(tokens);
  spec.kind = kind;
  return spec;
}

// A main parser with one command that has a required option, a default, an option without
// default, a zero-or-more option and a help option.
struct Fixture {
  Parser main{"prog", "Main."};
  // Members are initialized in declaration order, so this reference and the next are taken from
  // main after it is built; declaring them before main would bind them to an unconstructed parser.
  Commands& commands = main.add_commands("Commands", "<CMD>");
  Parser& run = commands.add_command("run", "Run it.", "Runs it.", true);

  Fixture() {
    main.add_group("Options").add(option({"-c", "--color"}, Kind::StoreTrue)).add(option({"-h", "--help"}, Kind::Help));
    OptionSettings host = option({"--host"});
    host.required = true;
    OptionSettings timeout = option({"--request-timeout"});
    // The default is a long long, so the result entry for request_timeout holds that alternative
    // rather than a string.
    timeout.default_value = 60LL;
    OptionSettings tags = option({"--tags"});
    tags.zero_or_more = true;
    run.add_group("Run")
        .add(std::move(host))
        .add(std::move(timeout))
        .add(option({"--media_type"}))
        .add(std::move(tags));
    // run has its own help option, separate from main's, and that is what "run -h" triggers in the
    // ParseOrExit tests.
    run.add_group("Help").add(option({"-h"}, Kind::Help));
    // The 42 comes back as std::any in ParseResult::func whenever run is the chosen command.
    run.set_func(42);
  }
};

TEST(ParserBuilding, RefusesMalformedOrConflictingOptions) {
  Parser parser("prog");
  Group& group = parser.add_group("G");
  group.add(option({"-x", "--extra"}));
  EXPECT_THROW(group.add(option({"--extra"})), std::invalid_argument);
  // The clash on -x is with an option in a different group of the same parser, so tokens are
  // checked across the whole parser, not per group.
  EXPECT_THROW(parser.add_group("Other").add(option({"-y", "-x"})), std::invalid_argument);
  EXPECT_THROW(group.add(option({"plain"})), std::invalid_argument);
  EXPECT_THROW(group.add(option({"-"})), std::invalid_argument);
  EXPECT_THROW(group.add(option({})), std::invalid_argument);
  OptionSettings flag_with_values = option({"--flag"}, Kind::StoreTrue);
  flag_with_values.zero_or_more = true;
  // A StoreTrue flag takes no value, so asking it to take zero or more values is refused.
  EXPECT_THROW(group.add(std::move(flag_with_values)), std::invalid_argument);

  Commands& commands = parser.add_commands("Commands", "<CMD>");
  commands.add_command("one", "", "", false);
  EXPECT_THROW(commands.add_command("one", "", "", false), std::invalid_argument);
  // A parser takes one commands section only; the second call throws logic_error, not
  // invalid_argument.
  EXPECT_THROW(parser.add_commands("Again", "<CMD>"), std::logic_error);
}

// References to the first group and the first command are taken before 299 more of each are added,
// and are used only afterwards; storage that moved its elements as it grew would leave them
// dangling.
TEST(ParserBuilding, ReferencesStayValidWhileMoreAreAdded) {
  Parser parser("prog");
  Group& first_group = parser.add_group("First");
  Commands& commands = parser.add_commands("Commands", "<CMD>");
  Parser& first_command = commands.add_command("c0", "", "", true);
  for (int i = 1; i < 300; ++i) {
    parser.add_group("G" + std::to_string(i));
    commands.add_command("c" + std::to_string(i), "", "", true);
  }
  first_group.add(option({"--early"}));
  first_command.add_group("Late").add(option({"--late"}));
  // The parse goes through main's --early, then into c0, whose --late was added after all that
  // growth.
  const ParseOutcome outcome = parser.parse({"--early", "e", "c0", "--late", "l"});
  ASSERT_FALSE(outcome.exited) << outcome.err;
  ASSERT_NE(outcome.result.find("late"), nullptr);
  EXPECT_EQ(std::get<std::string>(*outcome.result.find("late")), "l");
  EXPECT_EQ(std::get<std::string>(*outcome.result.find("early")), "e");
  EXPECT_EQ(commands.find("c0"), &first_command);
}

// A command added with a layout is listed by the main help without being laid out; the
// layout runs once, at the first look-up, and its options and default entry then parse.
TEST(ParserBuilding, CommandLayoutRunsOnceWhenTheCommandIsLookedUp) {
  Parser parser("prog");
  Commands& commands = parser.add_commands("Commands", "<CMD>");
  int layouts = 0;
  // The layout is counted so the test can see when it runs and that it runs only once.
  commands.add_command("later", "Laid out later.", "Later.", true, [&layouts](Parser& command) {
    ++layouts;
    OptionSettings needed = option({"--needed"});
    needed.required = true;
    command.add_group("Later").add(std::move(needed)).add(option({"-h", "--help"}, Kind::Help));
    command.set_func(7);
  });
  // A duplicate name is refused even while the first command is still not laid out.
  EXPECT_THROW(commands.add_command("later", "", "", true, [](Parser&) {}), std::invalid_argument);

  // Main help uses only the name and help given to add_command, so formatting it leaves layouts at
  // 0.
  const std::string main_help = parser.format_help(80);
  EXPECT_NE(main_help.find("later"), std::string::npos) << main_help;
  EXPECT_NE(main_help.find("Laid out later."), std::string::npos) << main_help;
  EXPECT_EQ(layouts, 0);

  // This first look-up lays the command out; its required --needed is then missing, which is a
  // usage error with status 2 and the option named in err.
  const ParseOutcome missing = parser.parse({"later"});
  EXPECT_TRUE(missing.exited);
  EXPECT_EQ(missing.exit_status, 2);
  EXPECT_NE(missing.err.find("--needed"), std::string::npos) << missing.err;
  const ParseOutcome given = parser.parse({"later", "--needed", "x"});
  ASSERT_FALSE(given.exited) << given.err;
  EXPECT_EQ(std::get<std::string>(*given.result.find("needed")), "x");
  EXPECT_EQ(std::any_cast<int>(given.result.func), 7);
  // A command's help option ends the parse with status 0 and writes that command's usage and
  // description to out.
  const ParseOutcome help = parser.parse({"later", "-h"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_NE(help.out.find("usage: prog later"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("Later."), std::string::npos) << help.out;
  EXPECT_EQ(layouts, 1);
  // Repeated look-ups return the same command and do not run the layout again.
  EXPECT_EQ(commands.find("later"), commands.find("later"));
  EXPECT_EQ(layouts, 1);
}

// Three different outcomes: --tags given without values gives an empty list, --media_type never
// given gives an entry holding std::monostate, and a name no option has gives nullptr.
TEST(ParseResult, DistinguishesNoValueFromNoEntry) {
  Fixture f;
  const ParseOutcome outcome = f.main.parse({"run", "--host", "h", "--tags"});
  ASSERT_FALSE(outcome.exited) << outcome.err;
  const ParseResult& result = outcome.result;
  EXPECT_EQ(result.command, "run");
  EXPECT_EQ(std::any_cast<int>(result.func), 42);
  EXPECT_EQ(std::get<std::string>(*result.find("host")), "h");
  EXPECT_EQ(std::get<long long>(*result.find("request_timeout")), 60);  // dashes in a token become underscores
  EXPECT_TRUE(std::holds_alternative<std::monostate>(*result.find("media_type")));
  EXPECT_TRUE(std::get<std::vector<std::string>>(*result.find("tags")).empty());
  // A StoreTrue option that was not given holds false, not monostate.
  EXPECT_EQ(std::get<bool>(*result.find("color")), false);
  EXPECT_EQ(result.find("help"), nullptr);  // the help option leaves no entry
  EXPECT_EQ(result.find("access_token"), nullptr);
}

// With no command given, command is empty, func holds nothing, and the command's options such as
// host have no entry at all, while main's options still do.
TEST(ParseResult, HoldsNoCommandWhenNoneIsGiven) {
  Fixture f;
  const ParseOutcome outcome = f.main.parse({"-c"});
  ASSERT_FALSE(outcome.exited);
  EXPECT_TRUE(outcome.result.command.empty());
  EXPECT_FALSE(outcome.result.func.has_value());
  EXPECT_EQ(std::get<bool>(*outcome.result.find("color")), true);
  EXPECT_EQ(outcome.result.find("host"), nullptr);
}

// Sends what the process writes to standard output to where the death test reads, and
// drops what it writes to standard error.
void only_standard_output_visible() {
  // Keeps a copy of the original standard error, which the death test matches against, before
  // descriptor 2 is pointed at /dev/null.
  const int captured = dup(2);
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 2);
  // Descriptor 1 now writes where standard error first went, so the pattern sees only what was
  // written to standard output.
  dup2(captured, 1);
}

TEST(ParseOrExit, ShowsHelpOnStandardOutputAndExitsWithZero) {
  Fixture f;
  // The statement runs in the death test's child process, so the redirection leaves the test's own
  // descriptors alone.
  EXPECT_EXIT(
      {
        only_standard_output_visible();
        f.main.parse_or_exit({"run", "-h"});
      },
      ::testing::ExitedWithCode(0), "usage: prog run .*\n\nRuns it.\n\nRun:\n  --host HOST");
}

TEST(ParseOrExit, ReportsUsageErrorsOnStandardErrorAndExitsWithTwo) {
  Fixture f;
  // Without redirection the pattern reads standard error, where both the usage line and the error
  // message go.
  EXPECT_EXIT(f.main.parse_or_exit({"run"}), ::testing::ExitedWithCode(2),
              "usage: prog run .*\nprog run: error: the following arguments are required: --host\n");
  // The parentheses are escaped because the expected text is a regular expression.
  EXPECT_EXIT(f.main.parse_or_exit({"walk"}), ::testing::ExitedWithCode(2),
              "prog: error: argument <CMD>: invalid choice: 'walk' \\(choose from 'run'\\)");
}

TEST(ParseOrExit, ReturnsTheResultOtherwise) {
  Fixture f;
  // "--ho=x" is taken as --host, the only long option of run starting with --ho, with the value
  // joined by "=".
  const ParseResult result = f.main.parse_or_exit({"run", "--ho=x"});
  EXPECT_EQ(std::get<std::string>(*result.find("host")), "x");
}

// With the third constructor argument set, placeholders that name something known are filled in,
// "%%" becomes one percent sign, and any other percent text is shown as written.
TEST(HelpText, PercentSignsThatFormNoPlaceholderAreShownAsWritten) {
  Parser parser("prog", "", true);
  OptionSettings odd = option({"--odd"});
  odd.help = "50% of 100%";
  OptionSettings unknown = option({"--unknown"});
  unknown.help = "%(nothing)s here";
  OptionSettings known = option({"--known"});
  // %(dest)r gives the destination quoted, 'known', while %(default)s gives the default bare, 7.
  known.help = "%(default)s, %(dest)r, %(prog)s, 100%%";
  known.default_value = 7LL;
  parser.add_group("G").add(std::move(odd)).add(std::move(unknown)).add(std::move(known));
  const std::string help = parser.format_help(80);
  EXPECT_NE(help.find("50% of 100%\n"), std::string::npos) << help;
  EXPECT_NE(help.find("%(nothing)s here\n"), std::string::npos) << help;
  EXPECT_NE(help.find("7, 'known', prog, 100%\n"), std::string::npos) << help;
}

// What other writers of the command set read back: groups and options in help order, the
// command list without laying any command out, and each option as its help screen shows it.
TEST(ReadingBack, GivesGroupsOptionsAndCommandsAsTheHelpShowsThem) {
  Parser parser("prog", "Main.");
  int laid_out = 0;
  Commands& commands = parser.add_commands("Commands", "<CMD>");
  commands.add_command("lazy", "Lazy one.", "Lazily.", true, [&laid_out](Parser& command) {
    ++laid_out;
    OptionSettings known = option({"--known"});
    known.help = "%(default)s, %(prog)s, 100%%";
    known.default_value = 7LL;
    OptionSettings ids = option({"--ids"});
    ids.zero_or_more = true;
    command.add_group("G").add(std::move(known)).add(std::move(ids)).add(option({"-f", "--flag"}, Kind::StoreTrue));
  });
  // The listing reads only the names and help given to add_command, so no command is laid out.
  const std::vector<Commands::Listing> listed = parser.commands()->listing();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].name, "lazy");
  EXPECT_EQ(listed[0].help, "Lazy one.");
  EXPECT_EQ(laid_out, 0);

  const std::vector<const Group*> main_groups = parser.groups();
  ASSERT_EQ(main_groups.size(), 1u);
  // Main's only group is the commands section itself, and it points at the same Commands object
  // the parser returns.
  EXPECT_EQ(main_groups[0]->commands(), parser.commands());

  // This look-up is what lays the command out, so its groups and options exist from here on.
  const Parser* lazy = parser.commands()->find("lazy");
  ASSERT_NE(lazy, nullptr);
  EXPECT_EQ(lazy->description(), "Lazily.");
  const std::vector<const Group*> groups = lazy->groups();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->commands(), nullptr);
  const std::vector<const OptionSettings*> options = groups[0]->options();
  ASSERT_EQ(options.size(), 3u);
  // The placeholders are filled with the command's prog, "prog lazy", not the main parser's.
  EXPECT_EQ(expanded_option_help(*options[0], lazy->prog()), "7, prog lazy, 100%");
  // A value option shows its destination in upper case, a zero-or-more option shows it bracketed
  // with "...", and a StoreTrue flag shows nothing.
  EXPECT_EQ(option_value_placeholder(*options[0]), "KNOWN");
  EXPECT_EQ(option_value_placeholder(*options[1]), "[IDS ...]");
  EXPECT_EQ(option_value_placeholder(*options[2]), "");
  // The same texts stand in the help screen.
  const std::string help = lazy->format_help(80);
  EXPECT_NE(help.find("--known KNOWN"), std::string::npos) << help;
  EXPECT_NE(help.find("--ids [IDS ...]"), std::string::npos) << help;
  EXPECT_NE(help.find("7, prog lazy, 100%"), std::string::npos) << help;
}

}  // namespace
}  // namespace cli
