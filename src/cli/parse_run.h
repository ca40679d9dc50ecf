#pragma once
// One parser's pass over a command line. Every word is first classified (an option of this
// parser, an unknown option, a plain word, or the "--" that ends options); then options and
// plain words are consumed from left to right: an option takes its values, the first plain
// word names a command whose parser takes everything after it. Help and usage errors end
// the pass with a ParseExit.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/cli/parser.h"

namespace cli {

// How a parse ended early: the status, and what belongs on standard output and error.
struct ParseExit {
  int status;
  std::string out;
  std::string err;
};

// Throws the usage error of `parser`: its usage line, then "PROG: error: MESSAGE".
[[noreturn]] void fail_usage(const Parser& parser, const std::string& message);

class ParseRun {
 public:
  ParseRun(const Parser& parser, ParseResult& result);

  // Parses `args` into the result; gives back the words that nothing took.
  std::vector<std::string> run(std::span<const std::string> args);

 private:
  static constexpr std::size_t kNoOption = static_cast<std::size_t>(-1);

  enum class WordKind { Plain, Option, EndOfOptions };

  struct Word {
    WordKind kind = WordKind::Plain;
    std::size_t option = kNoOption;       // for an Option: which of this parser's options, or kNoOption
    std::string option_string;            // the token it stands for
    std::optional<std::string> attached;  // a value joined to it ("--host=x", "-qx")
  };

  struct Match {
    std::size_t option;
    std::string_view token;
    std::optional<std::string> attached;
  };

  struct Pending {
    std::size_t option;
    std::vector<std::string> values;
  };

  void build_token_index();
  std::size_t exact(std::string_view token) const;
  Word classify(const std::string& arg) const;
  std::vector<Match> matches(const std::string& arg) const;

  std::size_t consume_option(std::size_t index);
  std::size_t consume_command(std::size_t index);
  void take(std::size_t option, std::vector<std::string> values);
  void check_required() const;
  std::string option_name(std::size_t option) const;

  const Parser& parser_;
  ParseResult& result_;
  std::span<const std::string> args_;
  std::vector<Word> words_;
  std::vector<std::pair<std::string_view, std::size_t>> tokens_;  // every token with its option, in order
  std::vector<bool> seen_;
  std::vector<std::string> extras_;
  std::vector<std::string> command_extras_;
  bool command_taken_ = false;
};

}  // namespace cli
