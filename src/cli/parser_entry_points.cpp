// The parser's entry points for parsing and help; the work happens in ParseRun and
// HelpFormatter.
#include <cstdio>
#include <cstdlib>

#include "src/cli/help_formatter.h"
#include "src/cli/parse_run.h"
#include "src/cli/parser.h"
#include "src/cli/terminal_width.h"

namespace cli {

// The width is read on every call, so a change to COLUMNS takes effect on the next help screen.
std::string Parser::format_help() const { return format_help(terminal_columns()); }

std::string Parser::format_help(int columns) const { return HelpFormatter(*this, columns).help(); }

std::string Parser::format_usage() const { return format_usage(terminal_columns()); }

std::string Parser::format_usage(int columns) const { return HelpFormatter(*this, columns).usage(); }

ParseOutcome Parser::parse(const std::vector<std::string>& args) const {
  ParseOutcome outcome;
  try {
    ParseResult result;
    // fail_usage throws ParseExit, which the catch below turns into the outcome. Leftover words
    // therefore end as a usage error, and the result is moved into the outcome only when nothing
    // threw.
    const std::vector<std::string> extras = ParseRun(*this, result).run(args);
    if (!extras.empty()) {
      // One space between items, as argparse joins them: an empty item still takes its place.
      std::string words;
      for (std::size_t i = 0; i < extras.size(); ++i) {
        if (i > 0) words += ' ';
        words += extras[i];
      }
      fail_usage(*this, "unrecognized arguments: " + words);
    }
    outcome.result = std::move(result);
  } catch (ParseExit& exit) {
    outcome.exited = true;
    outcome.exit_status = exit.status;
    outcome.out = std::move(exit.out);
    outcome.err = std::move(exit.err);
  }
  return outcome;
}

ParseResult Parser::parse_or_exit(const std::vector<std::string>& args) const {
  ParseOutcome outcome = parse(args);
  if (!outcome.exited) return std::move(outcome.result);
  // Standard output is flushed before anything goes to standard error, so the two keep their order
  // when they share a destination. std::exit never returns.
  std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout);
  std::fflush(stdout);
  std::fwrite(outcome.err.data(), 1, outcome.err.size(), stderr);
  std::fflush(stderr);
  std::exit(outcome.exit_status);
}

}  // namespace cli
