/*
 * Runs one parse of an argument list against a Parser. run indexes the option tokens, seeds the
 * result with defaults and classifies each word as an option, a plain word or "--". It then walks
 * the words, passing option words to consume_option and runs of plain words to consume_command.
 * consume_command hands the rest of the list to a nested ParseRun for the chosen command. Values
 * reach the result through take, which also marks each option as seen so check_required can name
 * the missing ones. Usage errors and the help screen leave through a thrown ParseExit.
 */
#include "src/cli/parse_run.h"

#include <algorithm>

#include "src/cli/help_formatter.h"
#include "src/cli/terminal_width.h"
#include "src/cli/value_text.h"
#include "src/cli/word_shape.h"
#include "src/text/utf8.h"

namespace cli {

namespace {

// Bytes taken by the character that starts at `pos` (one for a byte that starts none).
std::size_t character_size(std::string_view text, std::size_t pos) {
  return std::max<std::size_t>(vellox::text::decode_at(text, pos).size, 1);
}

std::string joined(const std::vector<std::string>& items, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += separator;
    out += items[i];
  }
  return out;
}

}  // namespace

// Always throws, with status 2 and standard error holding the usage line and then "prog: error:
// message", so code after a call is never reached.
void fail_usage(const Parser& parser, const std::string& message) {
  throw ParseExit{
      2, {}, HelpFormatter(parser, terminal_columns()).usage() + parser.prog() + ": error: " + message + "\n"};
}

ParseRun::ParseRun(const Parser& parser, ParseResult& result) : parser_(parser), result_(result) {}

// Pairs each token with its option's index, in option order and then token order; exact and
// matches scan in this order.
void ParseRun::build_token_index() {
  for (std::size_t i = 0; i < parser_.options_.size(); ++i) {
    for (const std::string& token : parser_.options_[i].tokens) tokens_.emplace_back(token, i);
  }
}

std::size_t ParseRun::exact(std::string_view token) const {
  for (const auto& [candidate, option] : tokens_) {
    if (candidate == token) return option;
  }
  return kNoOption;
}

// Called only for a word that starts with "-" and has at least two bytes, so reading arg[1] is in
// range.
std::vector<ParseRun::Match> ParseRun::matches(const std::string& arg) const {
  std::vector<Match> found;
  if (arg[1] == '-') {
    // A long option may be any beginning of its token, with or without "=value".
    const std::size_t equals = arg.find('=');
    // For example, "--ho=x" gives the prefix "--ho" and the attached value "x", which matches
    // "--host".
    const std::string_view prefix = std::string_view(arg).substr(0, equals);
    std::optional<std::string> attached;
    if (equals != std::string::npos) attached = arg.substr(equals + 1);
    for (const auto& [token, option] : tokens_) {
      if (token.starts_with(prefix)) found.push_back({option, token, attached});
    }
  } else {
    // A single-dash word is a short option with its value attached ("-qvalue"), or the
    // beginning of a longer single-dash token.
    const std::size_t short_size = 1 + character_size(arg, 1);
    const std::string_view short_token = std::string_view(arg).substr(0, short_size);
    for (const auto& [token, option] : tokens_) {
      if (token == short_token) {
        found.push_back({option, token, arg.substr(short_size)});
      } else if (token.starts_with(arg)) {
        found.push_back({option, token, std::nullopt});
      }
    }
  }
  return found;
}

ParseRun::Word ParseRun::classify(const std::string& arg) const {
  Word word;
  // A default Word stands for a plain word here.
  if (arg.empty() || arg[0] != '-') return word;
  // An exact token is tried first, so it wins even when it is also a prefix of other tokens.
  if (const std::size_t option = exact(arg); option != kNoOption) {
    return {WordKind::Option, option, arg, std::nullopt};
  }
  if (arg.size() == 1) return word;
  // "--host=x" resolves by its exact name before any prefix matching is tried.
  if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
    const std::string_view name = std::string_view(arg).substr(0, equals);
    if (const std::size_t option = exact(name); option != kNoOption) {
      return {WordKind::Option, option, std::string(name), arg.substr(equals + 1)};
    }
  }
  std::vector<Match> found = matches(arg);
  if (found.size() > 1) {
    std::string names;
    for (const Match& match : found) {
      if (!names.empty()) names += ", ";
      names += match.token;
    }
    fail_usage(parser_, "ambiguous option: " + arg + " could match " + names);
  }
  if (found.size() == 1) {
    return {WordKind::Option, found.front().option, std::string(found.front().token),
            std::move(found.front().attached)};
  }
  // A word that matches nothing stays plain when unmatched_word_is_value says so; otherwise it
  // becomes an option word with kNoOption, which consume_option adds to the extras.
  if (unmatched_word_is_value(arg, parser_.has_negative_number_options_)) return word;
  return {WordKind::Option, kNoOption, arg, std::nullopt};
}

// For example, "-c/--color".
std::string ParseRun::option_name(std::size_t option) const { return joined(parser_.options_[option].tokens, "/"); }

std::vector<std::string> ParseRun::run(std::span<const std::string> args) {
  args_ = args;
  build_token_index();
  seen_.assign(parser_.options_.size(), false);

  // An entry that exists already, such as one from an earlier option with the same dest, keeps its
  // value. Help options get no entry.
  for (const OptionSettings& option : parser_.options_) {
    if (option.kind != Kind::Help && result_.find(option.dest) == nullptr)
      result_.set(option.dest, option.default_value);
  }
  if (parser_.func_.has_value() && !result_.func.has_value()) result_.func = parser_.func_;

  words_.reserve(args.size());
  // Index of the last option word; the walk below stops after it and leaves the tail to
  // consume_command.
  long last_option = -1;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--") {
      words_.push_back({WordKind::EndOfOptions, kNoOption, {}, std::nullopt});
      // The added default Words are plain, and the loop stops, so no later word is classified as
      // an option.
      words_.resize(args.size());  // everything after it is a plain word
      break;
    }
    words_.push_back(classify(args[i]));
    if (words_.back().kind == WordKind::Option) last_option = static_cast<long>(i);
  }

  std::size_t index = 0;
  while (static_cast<long>(index) <= last_option) {
    std::size_t next_option = index;
    while (words_[next_option].kind != WordKind::Option) ++next_option;
    if (index != next_option) {
      // A plain run may be a command name; then consume_command returns args_.size(), which ends
      // the walk.
      const std::size_t after = consume_command(index);
      if (after > index) {
        index = after;
        continue;
      }
      extras_.insert(extras_.end(), args.begin() + static_cast<long>(index),
                     args.begin() + static_cast<long>(next_option));
      index = next_option;
    }
    index = consume_option(index);
  }
  // After the last option a command may begin; otherwise every remaining word, "--" included,
  // becomes an extra.
  const std::size_t stop = consume_command(index);
  extras_.insert(extras_.end(), args.begin() + static_cast<long>(stop), args.end());

  // Checks only this parser's options; a command's own options are checked by its nested run.
  check_required();
  extras_.insert(extras_.end(), command_extras_.begin(), command_extras_.end());
  return std::move(extras_);
}

std::size_t ParseRun::consume_option(std::size_t index) {
  Word word = words_[index];
  std::size_t option = word.option;
  std::string option_string = word.option_string;
  std::optional<std::string> attached = word.attached;
  std::vector<Pending> pending;
  // Returns the index of the first word that is not consumed. Actions are collected in pending and
  // taken only after the whole word is understood, so an error in combined flags stores nothing.
  std::size_t stop = index + 1;
  while (true) {
    if (option == kNoOption) {
      extras_.push_back(args_[index]);
      return index + 1;
    }
    const OptionSettings& spec = parser_.options_[option];
    const bool flag = spec.kind != Kind::Store;
    if (attached) {
      // Combining applies only to single-dash tokens; a double-dash flag given "=value" fails just
      // below.
      if (flag && option_string[1] != '-' && !attached->empty()) {
        // Single-dash flags may be combined: "-ch" is "-c" followed by "-h".
        pending.push_back({option, {}});
        // For "-ch", option "-c" has the attached "h", so the loop goes on with "-h" and no
        // attached text.
        const std::size_t size = character_size(*attached, 0);
        std::string next_token(1, '-');
        next_token.append(*attached, 0, size);
        const std::size_t next_option = exact(next_token);
        if (next_option == kNoOption) {
          fail_usage(parser_,
                     "argument " + option_name(option) + ": ignored explicit argument " + quote_text(*attached));
        }
        option = next_option;
        option_string = next_token;
        if (attached->size() > size) {
          attached = attached->substr(size);
        } else {
          attached.reset();
        }
        continue;
      }
      if (flag) {
        fail_usage(parser_, "argument " + option_name(option) + ": ignored explicit argument " + quote_text(*attached));
      }
      // An attached value is the only value, even for a list option.
      pending.push_back({option, {std::move(*attached)}});
      stop = index + 1;
      break;
    }
    // Values are the plain words that follow, up to the next option or "--".
    std::size_t count = 0;
    if (!flag) {
      // Takes following plain words, stopping at an option word, "--" or the end, and at most one
      // unless the option takes zero or more.
      while (index + 1 + count < words_.size() && words_[index + 1 + count].kind == WordKind::Plain &&
             (spec.zero_or_more || count < 1)) {
        ++count;
      }
      if (!spec.zero_or_more && count == 0)
        fail_usage(parser_, "argument " + option_name(option) + ": expected one argument");
    }
    // A flag reaches here with count 0 and so gets an empty value list.
    pending.push_back({option, std::vector<std::string>(args_.begin() + static_cast<long>(index + 1),
                                                        args_.begin() + static_cast<long>(index + 1 + count))});
    stop = index + 1 + count;
    break;
  }
  for (Pending& action : pending) take(action.option, std::move(action.values));
  return stop;
}

std::size_t ParseRun::consume_command(std::size_t index) {
  // At most one command is taken per parse, and none when the parser has no command list.
  if (!parser_.commands_ || command_taken_) return index;
  std::size_t first = index;
  while (first < words_.size() && words_[first].kind == WordKind::EndOfOptions) ++first;
  // Any "--" words are skipped when checking, and only a plain word can start a command.
  if (first >= words_.size() || words_[first].kind != WordKind::Plain) return index;
  command_taken_ = true;

  // Every word from here on belongs to the command, "--" included.
  const Commands& commands = *parser_.commands_;
  const std::string& name = args_[index];
  const Parser* command = commands.find(name);
  if (command == nullptr) {
    std::string choices;
    for (const auto& entry : commands.entries_) {
      if (!choices.empty()) choices += ", ";
      choices += quote_text(entry->name);
    }
    fail_usage(parser_, "argument " + commands.metavar_ + ": invalid choice: " + quote_text(name) + " (choose from " +
                            choices + ")");
  }
  ParseResult command_result;
  // The nested run receives the words after the name. Its extras are kept apart, and run appends
  // them after this parser's own.
  command_extras_ = ParseRun(*command, command_result).run(args_.subspan(index + 1));
  // The command's entries overwrite same-named entries of this parser.
  for (auto& [key, value] : command_result.entries) result_.set(key, std::move(value));
  if (command_result.func.has_value()) result_.func = std::move(command_result.func);
  result_.command = name;
  return args_.size();
}

void ParseRun::take(std::size_t option, std::vector<std::string> values) {
  // Marked before dispatch, so check_required sees every option that was given.
  seen_[option] = true;
  const OptionSettings& spec = parser_.options_[option];
  switch (spec.kind) {
    case Kind::Help:
      // Help ends the whole parse with status 0 and the help screen on standard output.
      throw ParseExit{0, HelpFormatter(parser_, terminal_columns()).help(), {}};
    case Kind::StoreTrue:
      result_.set(spec.dest, true);
      return;
    case Kind::Store:
      break;
  }
  // Only the first "--" among the values is dropped; any later ones stay.
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (*it == "--") {
      values.erase(it);
      break;
    }
  }
  // A single-value option stores one string; a list option, or a value count other than one,
  // stores the vector, for example {"a", "b"}.
  if (!spec.zero_or_more && values.size() == 1) {
    result_.set(spec.dest, std::move(values.front()));
  } else {
    result_.set(spec.dest, std::move(values));
  }
}

void ParseRun::check_required() const {
  std::vector<std::string> missing;
  for (std::size_t i = 0; i < parser_.options_.size(); ++i) {
    // Missing options are reported in option order, each named by its tokens joined with "/".
    if (parser_.options_[i].required && !seen_[i]) missing.push_back(option_name(i));
  }
  if (!missing.empty()) fail_usage(parser_, "the following arguments are required: " + joined(missing, ", "));
}

}  // namespace cli
