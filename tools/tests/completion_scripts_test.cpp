// The completion scripts of a small command set with hostile names, run by the real shells:
// candidates come back as literal texts and nothing from the command set is executed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/child_process.h"
#include "tools/bash_completion.h"
#include "tools/fish_completion.h"
#include "tools/tests/fixture_reference.h"
#include "tools/zsh_completion.h"

namespace tools {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Shell output arrives in whatever order the shell produced it. The lines are sorted so the
// comparison ignores order, and empty lines are dropped so a trailing newline adds no entry.
Lines lines_of(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Sorts the expected candidates the way lines_of sorts the actual ones, so each case can list them
// in a readable order.
Lines sorted(Lines lines) {
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Each test gets a fresh temporary folder that holds the generated scripts, and a "work" subfolder
// inside it that serves as the shells' working directory and the root for file-name completion.
class CompletionScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the trailing X's in place and creates the folder, so the pattern must be a
    // writable array.
    char pattern[] = "/tmp/completion_scripts_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    work_ = folder_ / "work";
    fs::create_directory(work_);
    // A single known file in the working folder gives the file-name cases one predictable match
    // for the prefixes "idsf" and "ids".
    std::ofstream(work_ / "idsfile.txt") << "x";
  }
  void TearDown() override {
    // Nothing that the scripts hold may have run.
    EXPECT_FALSE(fs::exists(work_ / test::SUBSTITUTION_WITNESS));
    // Removal comes after the witness check, because it deletes the witness too.
    fs::remove_all(folder_);
  }

  fs::path write(const std::string& name, const std::string& text) {
    const fs::path path = folder_ / name;
    // Binary mode writes the generated script bytes unchanged.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  vellox::test::ChildProcessResult run(const std::string& shell, std::vector<std::string> arguments) {
    vellox::test::ChildProcessOptions options;
    options.program = shell;
    options.arguments = std::move(arguments);
    options.working_directory = work_.string();
    // HOME and XDG_CONFIG_HOME point at the temporary folder, so configuration a shell looks for
    // under them is looked for there.
    options.environment = {{"HOME", folder_.string()}, {"XDG_CONFIG_HOME", folder_.string()}};
    return vellox::test::run_child_process(options);
  }

  // The candidates bash offers for the words, the last one being the word under the cursor,
  // through the function that `complete -p` names for the program.
  Lines bash_candidates(const Lines& words) {
    const fs::path script = write("completion.bash", bash_completion_script(test::fixture_reference()));
    // The driver sources the script and reads the function name that follows -F in the program's
    // complete spec. It then fills COMP_WORDS with the words and sets COMP_CWORD to the last
    // index, as bash does during completion, calls that function and prints COMPREPLY one entry
    // per line.
    const fs::path driver = write("driver.bash",
                                  "source \"$1\"; shift\n"
                                  "read -ra spec <<< \"$(complete -p vellox_api_client)\"\n"
                                  "for ((i = 0; i < ${#spec[@]}; i++)); do\n"
                                  "  [[ ${spec[i]} == -F ]] && function=${spec[i + 1]}\n"
                                  "done\n"
                                  "COMP_WORDS=(\"$@\"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()\n"
                                  "\"$function\"\n"
                                  "printf '%s\\n' \"${COMPREPLY[@]}\"\n");
    // The driver gets the script path as $1 and shifts it off, so the remaining arguments are
    // exactly the completion words.
    Lines arguments = {"--norc", driver.string(), script.string()};
    arguments.insert(arguments.end(), words.begin(), words.end());
    const vellox::test::ChildProcessResult result = run("/bin/bash", arguments);
    // A failed or killed shell fails the case and shows the shell's stderr.
    EXPECT_TRUE(result.exited && result.exit_status == 0) << result.standard_error;
    return lines_of(result.standard_output);
  }

  fs::path folder_;
  fs::path work_;
};

// Both names index the fixture by position: commands[1] is the command whose name holds quotes and
// substitutions, and the option is the first token of its option group, "--name'$(touch
// substituted)".
const std::string HOSTILE_COMMAND = test::fixture_reference().commands[1].name;
const std::string HOSTILE_OPTION = test::fixture_reference().commands[1].groups[1].options[0].tokens[0];

// Each case gives the typed words, the last being the partial word, and the exact candidates. For
// example, "-c tok" shows a main flag is skipped when finding the command; "--ids a idsf" shows a
// zero-or-more option still wants values after one; and "--host ids" falls back to files because
// --host has no choices.
TEST_F(CompletionScripts, BashOffersCommandsOptionsChoicesAndFiles) {
  const struct {
    Lines words;
    Lines candidates;
  } cases[] = {
      {{"vellox_api_client", ""}, {"policies_list", HOSTILE_COMMAND, "token_create"}},
      {{"vellox_api_client", "pol"}, {"policies_list"}},
      {{"vellox_api_client", "odd'"}, {HOSTILE_COMMAND}},
      {{"vellox_api_client", "-"}, {"-c", "--color", "-h", "--help"}},
      {{"vellox_api_client", "-c", "tok"}, {"token_create"}},
      {{"vellox_api_client", "policies_list", "--s"}, {"--skip_ssl_verification", "--status"}},
      {{"vellox_api_client", "token_create", "--"}, {"--color", "--help", "--host", "--username", "--password"}},
      {{"vellox_api_client", "policies_list", "--status", ""}, {"ok", "it's", "$(touch substituted)", "-name"}},
      {{"vellox_api_client", "policies_list", "--status", "$"}, {"$(touch substituted)"}},
      {{"vellox_api_client", "policies_list", "--status", "ok", "--ho"}, {"--host"}},
      {{"vellox_api_client", "policies_list", "--ids", "a", "idsf"}, {"idsfile.txt"}},
      {{"vellox_api_client", "policies_list", "--host", "ids"}, {"idsfile.txt"}},
      {{"vellox_api_client", HOSTILE_COMMAND, "--n"}, {HOSTILE_OPTION}},
      {{"vellox_api_client", "no_such_command", "--"}, {}},
  };
  for (const auto& c : cases) {
    // The message names the partial word and the command word of the failing case.
    EXPECT_EQ(bash_candidates(c.words), sorted(c.candidates)) << c.words.back() << " after " << c.words[1];
  }
}

// zsh's own completion builtins only work inside a completion widget, so compadd, _describe
// and _files are stood in for by functions that print what they are given; zsh still runs
// the script's function, with its variables, as a completion would (the prefix is matched
// by compadd, so every candidate of the kind is printed). compdef, which the script calls
// when it is sourced, prints what it registers.
TEST_F(CompletionScripts, ZshCompletionFunctionOffersWhatTheCommandHas) {
  // zsh and fish are optional and skip the test when absent, while bash at /bin/bash is required
  // by the bash test.
  if (access("/usr/bin/zsh", X_OK) != 0) GTEST_SKIP() << "zsh is not installed";
  const fs::path script = write("_vellox_api_client", zsh_completion_script(test::fixture_reference()));
  // compdef is defined before sourcing because the script calls it while being sourced. ${(@P)2}
  // expands the array named by compadd's second argument. _describe prints its fourth argument's
  // array, which is described_commands in "_describe -t commands 'command' described_commands".
  // words, CURRENT and PREFIX are set as a widget would set them.
  const fs::path driver = write("driver.zsh",
                                "compdef() { print -r -- \"registered: $*\" }\n"
                                "source \"$1\"; shift\n"
                                "compadd() {\n"
                                "  [[ $1 == -a ]] && { print -rl -- \"${(@P)2}\"; return }\n"
                                "  [[ $1 == -- ]] && shift; print -rl -- \"$@\"\n"
                                "}\n"
                                "_describe() { print -rl -- \"${(@P)4}\" }\n"
                                "_files() { print -r -- '(files)' }\n"
                                "words=(\"$@\"); CURRENT=$#words; PREFIX=$words[-1]\n"
                                "_vellox_api_client\n");
  const auto offered = [&](const Lines& words) {
    // zsh is started with -f, so no startup files run. The driver receives the script path as $1
    // and the completion words after it.
    Lines arguments = {"-f", driver.string(), script.string()};
    arguments.insert(arguments.end(), words.begin(), words.end());
    const vellox::test::ChildProcessResult result = run("/usr/bin/zsh", arguments);
    EXPECT_TRUE(result.exited && result.exit_status == 0) << result.standard_error;
    // Any stderr output, such as an error raised while the script runs, fails the case even when
    // zsh exits with 0.
    EXPECT_EQ(result.standard_error, "");
    return lines_of(result.standard_output);
  };
  // The file is sourced rather than autoloaded, so the script always takes its compdef branch, and
  // this line leads every expected output.
  const std::string registered = "registered: _vellox_api_client vellox_api_client";
  const struct {
    Lines words;
    Lines offered;
  } cases[] = {
      {{"vellox_api_client", ""},
       {registered, "policies_list:List the policies.",
        "odd'name$(touch substituted)`touch substituted`:Say \"hi\" with $HOME and `touch substituted` \\ done",
        "token_create:Create a token."}},
      {{"vellox_api_client", "-"}, {registered, "-c", "--color", "-h", "--help"}},
      {{"vellox_api_client", "token_create", "--"},
       {registered, "-c", "--color", "-h", "--help", "--host", "--username", "--password"}},
      {{"vellox_api_client", "policies_list", "--status", ""},
       {registered, "ok", "it's", "$(touch substituted)", "-name"}},
      {{"vellox_api_client", "policies_list", "--ids", "1", ""}, {registered, "(files)"}},
      {{"vellox_api_client", "policies_list", "--host", "x", "--"},
       {registered, "-c", "--color", "-h", "--help", "--host", "--skip_ssl_verification", "--access_token", "--status",
        "--ids"}},
      {{"vellox_api_client", HOSTILE_COMMAND, "--"}, {registered, "-c", "--color", "-h", "--help", HOSTILE_OPTION}},
  };
  // The compadd stub does not filter by prefix, so each case lists every candidate of the kind,
  // such as all policies_list options after "--host x --".
  for (const auto& c : cases)
    EXPECT_EQ(offered(c.words), sorted(c.offered)) << c.words.back() << " after " << c.words[1];
}

TEST_F(CompletionScripts, FishCompletesTheCommandLine) {
  if (access("/usr/bin/fish", X_OK) != 0) GTEST_SKIP() << "fish is not installed";
  const fs::path script = write("vellox_api_client.fish", fish_completion_script(test::fixture_reference()));
  const auto candidates = [&](const std::string& line) {
    // complete -C prints what fish would offer for the line, one candidate per line with a tab
    // before its description. The script path and the line arrive as $argv[1] and $argv[2], so
    // neither is parsed as fish code.
    const vellox::test::ChildProcessResult result =
        run("/usr/bin/fish", {"--no-config", "-c", "source $argv[1]; and complete -C $argv[2]", script.string(), line});
    EXPECT_TRUE(result.exited && result.exit_status == 0) << result.standard_error;
    EXPECT_EQ(result.standard_error, "");
    return lines_of(result.standard_output);
  };
  // The candidates without the descriptions that fish shows after a tab.
  const auto words = [&](const std::string& line) {
    Lines found;
    // When a candidate has no tab, find returns npos and substr keeps the whole line.
    for (const std::string& candidate : candidates(line)) found.push_back(candidate.substr(0, candidate.find('\t')));
    return found;
  };
  EXPECT_EQ(candidates("vellox_api_client pol"), Lines{"policies_list\tList the policies."});
  // The hostile name and help must come back literally, with $HOME, backticks and the backslash
  // unexpanded.
  EXPECT_EQ(candidates("vellox_api_client odd"),
            Lines{HOSTILE_COMMAND + "\tSay \"hi\" with $HOME and `touch substituted` \\ done"});
  EXPECT_EQ(words("vellox_api_client policies_list --status "),
            sorted({"ok", "it's", "$(touch substituted)", "-name"}));
  EXPECT_EQ(candidates("vellox_api_client token_create --pa"), Lines{"--password\tThe password."});
  const Lines token_options = candidates("vellox_api_client token_create --");
  // --access_token belongs only to policies_list, so it must not be offered for token_create.
  EXPECT_EQ(std::count(token_options.begin(), token_options.end(), "--access_token\tAccess Token."), 0);
  // --host takes a value and has no choices, so the word after it completes to files in the
  // working folder.
  EXPECT_EQ(words("vellox_api_client policies_list --host idsf"), Lines{"idsfile.txt"});
}

}  // namespace
}  // namespace tools
