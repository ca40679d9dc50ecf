#pragma once
// A command-line parser with titled option groups and an optional list of sub-commands,
// each of which is a parser of its own. Long options may be abbreviated to any beginning
// that no other option of the same parser shares; help screens and usage errors are laid
// out for the terminal's width.
//
// Building a parser stores what it is given and nothing more: the lookups that parsing
// needs and the help layout are worked out only when a command line is parsed or a help
// screen is asked for.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "src/cli/option_settings.h"
#include "src/cli/parse_result.h"

namespace cli {

class Parser;
class Commands;

// A titled group of options; the help screen shows its options under its title.
class Group {
 public:
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;

  // Adds an option to the group's parser; throws std::invalid_argument when the option is
  // malformed or one of its tokens is taken already.
  Group& add(OptionSettings spec);

  const std::string& title() const { return title_; }

  // The group's options, in the order they were added.
  std::vector<const OptionSettings*> options() const;

  // The sub-command list that this group shows, or nullptr for a group of options.
  const Commands* commands() const { return commands_; }

 private:
  friend class Parser;
  friend class HelpFormatter;
  Group(Parser& owner, std::string title, const Commands* commands);

  Parser* owner_;
  std::string title_;
  std::vector<std::size_t> options_;  // indices into the parser's options
  const Commands* commands_;          // set for the section that lists the sub-commands
};

// Gives a command's parser its groups, options and default entry.
using CommandLayout = std::function<void(Parser&)>;

// The sub-commands of a parser: each a parser whose program name is the parent's followed
// by the command's name.
class Commands {
 public:
  ~Commands();
  Commands(const Commands&) = delete;
  Commands& operator=(const Commands&) = delete;

  // Adds a command; throws std::invalid_argument when the name is taken already.
  Parser& add_command(std::string name, std::string help, std::string description, bool raw_help);

  // Adds a command whose parser is made and given to `lay_out` only when the command is
  // first looked up; the list of commands needs only the name and the help line. The
  // layout must not fail. Throws std::invalid_argument when the name is taken already.
  void add_command(std::string name, std::string help, std::string description, bool raw_help, CommandLayout lay_out);

  // The command parser of that name, or nullptr. Lays the command out first when it was
  // added with a layout that has not run yet.
  const Parser* find(std::string_view name) const;

  const std::string& title() const { return title_; }
  const std::string& metavar() const { return metavar_; }

  // The name and help line of each command, in the order the commands were added; lays
  // nothing out.
  struct Listing {
    std::string_view name;
    std::string_view help;
  };
  std::vector<Listing> listing() const;

 private:
  friend class Parser;
  friend class HelpFormatter;
  friend class ParseRun;
  Commands(std::string prog_prefix, std::string title, std::string metavar);

  struct Entry;
  Entry& add_entry(std::string name, std::string help, std::string description, bool raw_help, CommandLayout lay_out);
  Parser& parser_of(Entry& entry) const;

  std::string prog_prefix_;
  std::string title_;
  std::string metavar_;
  std::vector<std::unique_ptr<Entry>> entries_;                // in the order they were added; never moved
  std::unordered_map<std::string_view, std::size_t> by_name_;  // views the names held by entries_
};

class Parser {
 public:
  // `raw_help`: the description and the help texts keep their own line breaks and are never
  // re-wrapped; otherwise they are filled to the terminal's width.
  explicit Parser(std::string prog, std::string description = {}, bool raw_help = false);
  ~Parser();
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  Group& add_group(std::string title);

  // The parser's sub-commands, listed in the help under `title`, shown as `metavar` in the
  // usage line. A command line need not name one. Throws std::logic_error when called twice.
  Commands& add_commands(std::string title, std::string metavar);

  // The default entry `func` of this parser; a parse result that chose this parser as its
  // command carries it.
  void set_func(std::any func);
  const std::any& func() const { return func_; }

  const std::string& prog() const { return prog_; }
  const std::string& description() const { return description_; }

  // The groups in the order they were added, the section of the sub-commands among them.
  std::vector<const Group*> groups() const;

  // The sub-command list, or nullptr when the parser has none.
  const Commands* commands() const { return commands_.get(); }

  // Help screen and usage line laid out for terminal_columns() columns, or for `columns`.
  std::string format_help() const;
  std::string format_help(int columns) const;
  std::string format_usage() const;
  std::string format_usage(int columns) const;

  // Parses a command line (without the program name). Never exits, and never throws
  // because of what the command line holds: help and usage errors come back in the outcome.
  ParseOutcome parse(const std::vector<std::string>& args) const;

  // Like parse, but ends the process on help (the screen on standard output, status 0) and
  // on a usage error (usage and error on standard error, status 2).
  ParseResult parse_or_exit(const std::vector<std::string>& args) const;

 private:
  friend class Group;
  friend class HelpFormatter;
  friend class ParseRun;

  void add_option(OptionSettings spec, Group& group);

  std::string prog_;
  std::string description_;
  bool raw_help_;
  std::vector<OptionSettings> options_;  // in the order they were added
  std::vector<std::unique_ptr<Group>> groups_;
  std::unique_ptr<Commands> commands_;
  std::any func_;
  bool has_negative_number_options_ = false;
};

struct Commands::Entry {
  Entry(std::string command_name, std::string command_help, std::string command_description, bool raw,
        CommandLayout command_lay_out)
      : name(std::move(command_name)),
        help(std::move(command_help)),
        description(std::move(command_description)),
        raw_help(raw),
        lay_out(std::move(command_lay_out)) {}

  std::string name;
  std::string help;
  std::string description;  // moved into the parser when it is made
  bool raw_help;
  CommandLayout lay_out;           // empty once it has run, or for a command laid out at once
  std::unique_ptr<Parser> parser;  // made at once, or at the first look-up
};

}  // namespace cli
