/*
 * Builds parsers and stores what they are given. The Parser holds every option in one vector, and
 * each Group records only indices into that vector. A Commands object keeps one heap-allocated
 * Entry per sub-command, looked up by name through views of the names those entries hold.
 * add_option runs all its checks before it stores anything, so a rejected option leaves the parser
 * unchanged. A sub-command's parser is made when it is added, or, when a layout is given, at its
 * first lookup in parser_of, which runs the layout once and keeps the parser.
 */
#include "src/cli/parser.h"

#include <stdexcept>

#include "src/cli/word_shape.h"

namespace cli {

namespace {

// Prefers the first token whose second character is '-', else the first token, then strips the
// leading dashes and turns the remaining dashes into underscores: {"-n", "--dry-run"} gives
// "dry_run", and {"-n"} gives "n". add_option calls this only after it has checked that there is
// at least one token and that each token is two characters or longer, so front() and token[1] are
// in range.
std::string derived_dest(const std::vector<std::string>& tokens) {
  const std::string* chosen = &tokens.front();
  for (const std::string& token : tokens) {
    if (token[1] == '-') {
      chosen = &token;
      break;
    }
  }
  // A token made only of dashes, such as "--", yields an empty name, which add_option then
  // rejects.
  std::string dest = chosen->substr(
      chosen->find_first_not_of('-') == std::string::npos ? chosen->size() : chosen->find_first_not_of('-'));
  for (char& c : dest) {
    if (c == '-') c = '_';
  }
  return dest;
}

// Builds the "-v/--verbose" form that the error messages name an option by.
std::string joined_tokens(const std::vector<std::string>& tokens) {
  std::string out;
  for (const std::string& token : tokens) {
    if (!out.empty()) out += '/';
    out += token;
  }
  return out;
}

}  // namespace

Group::Group(Parser& owner, std::string title, const Commands* commands)
    : owner_(&owner), title_(std::move(title)), commands_(commands) {}

// Goes through the owning parser, so that the option lands in the parser's shared list and its
// token conflicts are checked across all groups; returning *this lets calls be chained.
Group& Group::add(OptionSettings spec) {
  owner_->add_option(std::move(spec), *this);
  return *this;
}

// The pointers point into the parser's option vector, which a later add may reallocate, so they
// hold only until the next option is added.
std::vector<const OptionSettings*> Group::options() const {
  std::vector<const OptionSettings*> out;
  out.reserve(options_.size());
  for (const std::size_t index : options_) out.push_back(&owner_->options_[index]);
  return out;
}

Commands::Commands(std::string prog_prefix, std::string title, std::string metavar)
    : prog_prefix_(std::move(prog_prefix)), title_(std::move(title)), metavar_(std::move(metavar)) {}

Commands::~Commands() = default;

Commands::Entry& Commands::add_entry(std::string name, std::string help, std::string description, bool raw_help,
                                     CommandLayout lay_out) {
  // A duplicate name throws before anything is stored.
  if (by_name_.find(name) != by_name_.end()) {
    throw std::invalid_argument("argument " + metavar_ + ": conflicting subparser: " + name);
  }
  entries_.push_back(
      std::make_unique<Entry>(std::move(name), std::move(help), std::move(description), raw_help, std::move(lay_out)));
  // The key views the name inside the heap-allocated Entry rather than the moved-from argument, so
  // it stays valid when entries_ grows.
  by_name_.emplace(entries_.back()->name, entries_.size() - 1);
  return *entries_.back();
}

// The method is const, yet it fills in the Entry, which is reachable through a unique_ptr. With
// prefix "tool" and name "run", the program name is "tool run". The description is moved into the
// new parser, so the entry's copy is empty afterwards. Clearing lay_out releases the callable once
// it has run, and later calls return at the first check.
Parser& Commands::parser_of(Entry& entry) const {
  if (entry.parser) return *entry.parser;
  std::string prog;
  prog.reserve(prog_prefix_.size() + 1 + entry.name.size());
  prog.append(prog_prefix_).append(1, ' ').append(entry.name);
  auto parser = std::make_unique<Parser>(std::move(prog), std::move(entry.description), entry.raw_help);
  if (entry.lay_out) {
    entry.lay_out(*parser);
    entry.lay_out = nullptr;
  }
  entry.parser = std::move(parser);
  return *entry.parser;
}

Parser& Commands::add_command(std::string name, std::string help, std::string description, bool raw_help) {
  // With no layout, the parser is made right away and handed back for the caller to fill.
  return parser_of(add_entry(std::move(name), std::move(help), std::move(description), raw_help, nullptr));
}

void Commands::add_command(std::string name, std::string help, std::string description, bool raw_help,
                           CommandLayout lay_out) {
  add_entry(std::move(name), std::move(help), std::move(description), raw_help, std::move(lay_out));
}

// The views point into the entries' strings, which stay in place for the life of this object.
std::vector<Commands::Listing> Commands::listing() const {
  std::vector<Listing> out;
  out.reserve(entries_.size());
  for (const auto& entry : entries_) out.push_back({entry->name, entry->help});
  return out;
}

const Parser* Commands::find(std::string_view name) const {
  const auto found = by_name_.find(name);
  // This makes the command's parser on first lookup, so a lazily added command is laid out only
  // when a command line or help screen names it.
  return found == by_name_.end() ? nullptr : &parser_of(*entries_[found->second]);
}

Parser::Parser(std::string prog, std::string description, bool raw_help)
    : prog_(std::move(prog)), description_(std::move(description)), raw_help_(raw_help) {}

Parser::~Parser() = default;

Group& Parser::add_group(std::string title) {
  // The Group constructor is private, which make_unique cannot reach, so the group is created with
  // new.
  groups_.push_back(std::unique_ptr<Group>(new Group(*this, std::move(title), nullptr)));
  return *groups_.back();
}

Commands& Parser::add_commands(std::string title, std::string metavar) {
  if (commands_) throw std::logic_error(prog_ + ": error: cannot have multiple subparser arguments");
  // The title is copied here, while the parameter is still intact, and moved into the group on the
  // next line; swapping these two lines would leave Commands an empty title.
  commands_.reset(new Commands(prog_, title, std::move(metavar)));
  groups_.push_back(std::unique_ptr<Group>(new Group(*this, std::move(title), commands_.get())));
  return *commands_;
}

std::vector<const Group*> Parser::groups() const {
  std::vector<const Group*> out;
  out.reserve(groups_.size());
  for (const auto& group : groups_) out.push_back(group.get());
  return out;
}

void Parser::set_func(std::any func) { func_ = std::move(func); }

// The order of checks is: at least one token; each token two or more characters and starting with
// '-'; no zero_or_more on a flag; no token already used by any option of this parser; then a name
// derived from the tokens when none is given.
void Parser::add_option(OptionSettings spec, Group& group) {
  if (spec.tokens.empty()) throw std::invalid_argument("an option needs at least one token");
  for (const std::string& token : spec.tokens) {
    if (token.size() < 2 || token[0] != '-') {
      throw std::invalid_argument("invalid option string '" + token + "': must start with a character '-'");
    }
  }
  if (spec.kind != Kind::Store && spec.zero_or_more) {
    throw std::invalid_argument("argument " + joined_tokens(spec.tokens) + ": a flag takes no values");
  }
  for (const OptionSettings& existing : options_) {
    for (const std::string& taken : existing.tokens) {
      for (const std::string& token : spec.tokens) {
        if (token == taken) {
          throw std::invalid_argument("argument " + joined_tokens(spec.tokens) +
                                      ": conflicting option string: " + token);
        }
      }
    }
  }
  if (spec.dest.empty()) {
    spec.dest = derived_dest(spec.tokens);
    if (spec.dest.empty()) throw std::invalid_argument("an option needs a name: " + spec.tokens.front());
  }
  // A StoreTrue flag with no default of its own reads false when it is absent.
  if (spec.kind == Kind::StoreTrue && std::holds_alternative<std::monostate>(spec.default_value)) {
    spec.default_value = false;
  }
  for (const std::string& token : spec.tokens) {
    // A single token that looks_like_negative_number accepts is enough to set the flag for the
    // whole parser.
    if (looks_like_negative_number(token)) has_negative_number_options_ = true;
  }
  // options_.size() before the push is exactly the index the new option will have.
  group.options_.push_back(options_.size());
  options_.push_back(std::move(spec));
}

}  // namespace cli
