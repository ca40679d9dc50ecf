#pragma once
// Lays out a parser's help screen and usage line for a given terminal width: the usage
// line (wrapped when too long), the description, then each non-empty group under its title
// with one entry per option (or the command list), help texts in a column that starts at
// most 24 characters in.
#include <string>
#include <vector>

#include "src/cli/help_placeholders.h"
#include "src/cli/parser.h"

namespace cli {

// What a help screen writes after each token of an option that takes a value ("HOST",
// "[IDS ...]"); empty for a flag.
std::string option_value_placeholder(const OptionSettings& option);

// The option's help text with its placeholders expanded as the help screen of `prog` shows
// it, before any wrapping.
std::string expanded_option_help(const OptionSettings& option, const std::string& prog);

class HelpFormatter {
 public:
  HelpFormatter(const Parser& parser, int columns);

  std::string help() const;
  std::string usage() const;

 private:
  std::string usage_block() const;
  std::string actions_usage(bool optionals, bool positionals) const;
  std::string description_block() const;
  std::string section(const Group& group, long position) const;
  std::string entry(const std::string& header, const std::string& help, long indent, long position,
                    const PlaceholderLookup& placeholders) const;
  std::vector<std::string> help_lines(const std::string& text, long width) const;
  long help_position() const;

  const Parser& parser_;
  long width_;
  long max_help_position_;
};

}  // namespace cli
