/*
 * Turns a Parser into its usage line and help screen, wrapped to a width two less than the given
 * terminal columns. A help screen joins the usage block, the description block and one section per
 * group, then finish_screen collapses runs of blank lines. The column where help texts start is
 * computed once per screen from the widest header and is shared by every entry. Each entry expands
 * its help placeholders through a lookup built for its option or command before the text is
 * wrapped.
 */
#include "src/cli/help_formatter.h"

#include <algorithm>
#include <optional>

#include "src/cli/text_wrap.h"
#include "src/cli/unicode_text.h"
#include "src/cli/usage_text.h"
#include "src/cli/value_text.h"

namespace cli {

namespace {

// Indent per level: option entries and a command list's title stand 2 in, and command names under
// it stand 4 in.
constexpr long kIndentStep = 2;
constexpr long kMaxHelpPosition = 24;
// Help and description text never wraps narrower than this, even when the terminal leaves less
// room.
constexpr long kMinTextWidth = 11;
constexpr std::string_view kUsagePrefix = "usage: ";

// Signed, so width differences can go below zero without wrapping around.
long text_length(std::string_view text) { return static_cast<long>(text::length(text)); }

// A zero or negative count gives an empty string, so callers can pass a width difference without
// checking it first.
std::string spaces(long count) { return std::string(static_cast<std::size_t>(std::max(count, 0L)), ' '); }

bool is_flag(const OptionSettings& option) { return option.kind != Kind::Store; }

// The argument name is text::upper of dest, and a list option brackets it: dest "ids" with
// zero_or_more gives "[IDS ...]".
std::string option_arguments(const OptionSettings& option) {
  const std::string metavar = text::upper(option.dest);
  return option.zero_or_more ? "[" + metavar + " ...]" : metavar;
}

// "-c, --color" for a flag, "--host HOST" for an option that takes a value.
std::string invocation(const OptionSettings& option) {
  std::string out;
  // Computed once and written after every token: tokens {"-H", "--host"} with dest "host" give "-H
  // HOST, --host HOST".
  const std::string arguments = is_flag(option) ? std::string() : option_arguments(option);
  for (const std::string& token : option.tokens) {
    if (!out.empty()) out += ", ";
    out += token;
    if (!is_flag(option)) out.append(1, ' ').append(arguments);
  }
  return out;
}

// Three or more line breaks in a row shrink to two, and the screen ends with one.
std::string finish_screen(const std::string& body) {
  // The added line feeds let the loop treat the ends like any other run of line feeds; the strip
  // below removes them again.
  std::string text = "\n" + body + "\n";
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t line_feed = text.find('\n', pos);
    if (line_feed == std::string::npos) {
      out.append(text, pos);
      break;
    }
    out.append(text, pos, line_feed - pos);
    std::size_t end = line_feed;
    while (end < text.size() && text[end] == '\n') ++end;
    // A run of any length keeps at most two line feeds, so "a\n\n\n\nb" becomes "a\n\nb".
    out.append(std::min<std::size_t>(end - line_feed, 2), '\n');
    pos = end;
  }
  // Leading and trailing line feeds are stripped; a body made only of line feeds gives a single
  // "\n".
  const std::size_t first = out.find_first_not_of('\n');
  if (first == std::string::npos) return "\n";
  const std::size_t last = out.find_last_not_of('\n');
  return out.substr(first, last - first + 1) + "\n";
}

std::string text_form(const std::string& text, bool quoted) { return quoted ? quote_text(text) : text; }

// The lookup holds references to option and prog, so it must not outlive them; each caller here
// uses it only within the same statement.
PlaceholderLookup option_placeholders(const OptionSettings& option, const std::string& prog) {
  return [&option, &prog](std::string_view name, bool quoted) -> std::optional<std::string> {
    if (name == "prog") return text_form(prog, quoted);
    if (name == "dest") return text_form(option.dest, quoted);
    if (name == "help") return text_form(option.help, quoted);
    if (name == "required") return std::string(option.required ? "True" : "False");
    if (name == "option_strings") return quote_list(option.tokens);
    // Names that have no setting here always answer with the fixed word None.
    if (name == "metavar" || name == "type" || name == "choices") return std::string("None");
    if (name == "const") return std::string(option.kind == Kind::StoreTrue ? "True" : "None");
    if (name == "nargs") {
      // Flags report 0, a single-value option None, and a list option "*", which is quoted for
      // "%(nargs)r".
      if (is_flag(option)) return std::string("0");
      return option.zero_or_more ? text_form("*", quoted) : std::string("None");
    }
    // A Help option has no default, so "%(default)s" in its text finds no value and
    // expand_placeholders leaves that whole help text unexpanded.
    if (name == "default" && option.kind != Kind::Help) {
      return quoted ? describe_value(option.default_value) : display_value(option.default_value);
    }
    return std::nullopt;
  };
}

PlaceholderLookup command_placeholders(const std::string& command, const std::string& help, const std::string& prog) {
  return [&command, &help, &prog](std::string_view name, bool quoted) -> std::optional<std::string> {
    if (name == "prog") return text_form(prog, quoted);
    // A command shows its own name for both dest and metavar.
    if (name == "dest" || name == "metavar") return text_form(command, quoted);
    if (name == "help") return text_form(help, quoted);
    if (name == "required") return std::string("False");
    if (name == "option_strings") return std::string("[]");
    if (name == "default" || name == "const" || name == "type" || name == "choices" || name == "nargs") {
      return std::string("None");
    }
    return std::nullopt;
  };
}

}  // namespace

std::string option_value_placeholder(const OptionSettings& option) {
  return is_flag(option) ? std::string() : option_arguments(option);
}

std::string expanded_option_help(const OptionSettings& option, const std::string& prog) {
  return expand_placeholders(option.help, option_placeholders(option, prog));
}

// Example: 80 columns give width 78 and a help position cap of min(24, max(58, 4)) = 24; 30
// columns give width 28 and a cap of 8; 10 columns give width 8 and a cap of 4.
HelpFormatter::HelpFormatter(const Parser& parser, int columns)
    : parser_(parser),
      width_(static_cast<long>(columns) - 2),
      max_help_position_(std::min(kMaxHelpPosition, std::max(width_ - 20, kIndentStep * 2))) {}

std::string HelpFormatter::usage() const { return finish_screen(usage_block()); }

std::string HelpFormatter::help() const {
  // Computed before the sections are built, so every group's help column lines up.
  const long position = help_position();
  std::string body = usage_block();
  body += description_block();
  for (const auto& group : parser_.groups_) body += section(*group, position);
  return finish_screen(body);
}

// Each option shows its first token only, followed by its argument name for a value option, and is
// bracketed unless it is required, for example "[--host HOST]". The command list adds its metavar
// followed by " ...".
std::string HelpFormatter::actions_usage(bool optionals, bool positionals) const {
  std::string text;
  if (optionals) {
    for (const OptionSettings& option : parser_.options_) {
      std::string part = option.tokens.front();
      if (!is_flag(option)) part.append(1, ' ').append(option_arguments(option));
      if (!option.required) part = "[" + part + "]";
      if (!text.empty()) text += ' ';
      text += part;
    }
  }
  if (positionals && parser_.commands_) {
    if (!text.empty()) text += ' ';
    text += parser_.commands_->metavar_ + " ...";
  }
  return usage_text::tidy_brackets(text);
}

std::string HelpFormatter::usage_block() const {
  const std::string& prog = parser_.prog_;
  const std::string all = actions_usage(true, true);
  std::string usage = prog;
  // An empty program name leaves only the parts, with no leading space.
  if (!all.empty()) usage = prog.empty() ? all : prog + " " + all;

  const long text_width = width_;
  const long prefix_length = static_cast<long>(kUsagePrefix.size());
  // The usage line is wrapped only when "usage: " plus the one-line form is wider than the text
  // width.
  if (prefix_length + text_length(usage) > text_width) {
    // Optional and positional parts are split separately so they can be filled onto separate
    // groups of lines.
    const std::vector<std::string> optional_parts = usage_text::split_parts(actions_usage(true, false));
    const std::vector<std::string> positional_parts = usage_text::split_parts(actions_usage(false, true));
    const long prog_length = text_length(prog);
    std::vector<std::string> lines;
    const auto with_prog = [&](const std::vector<std::string>& parts) {
      std::vector<std::string> out{prog};
      out.insert(out.end(), parts.begin(), parts.end());
      return out;
    };
    // A short program name is followed by the options on its line; the lines that follow
    // are indented to stand under the first option.
    if (4 * (prefix_length + prog_length) <= 3 * text_width) {
      // Continuation lines are indented to stand under the first part after "usage: prog ".
      const std::string indent = spaces(prefix_length + prog_length + 1);
      if (!optional_parts.empty()) {
        // Only this first line shares its row with "usage: ", so prefix_length is passed here and
        // to no other fill.
        lines = usage_text::fill_lines(with_prog(optional_parts), indent, text_width, prefix_length);
        const std::vector<std::string> more = usage_text::fill_lines(positional_parts, indent, text_width);
        lines.insert(lines.end(), more.begin(), more.end());
      } else if (!positional_parts.empty()) {
        lines = usage_text::fill_lines(with_prog(positional_parts), indent, text_width, prefix_length);
      } else {
        // With no parts at all, the usage is the program name alone.
        lines = {prog};
      }
    } else {
      // A long program name stands on a line of its own.
      const std::string indent = spaces(prefix_length);
      std::vector<std::string> parts = optional_parts;
      parts.insert(parts.end(), positional_parts.begin(), positional_parts.end());
      // All parts are first tried together; when they take more than one line, the optionals and
      // the positionals are filled on separate groups of lines.
      lines = usage_text::fill_lines(parts, indent, text_width);
      if (lines.size() > 1) {
        lines = usage_text::fill_lines(optional_parts, indent, text_width);
        const std::vector<std::string> more = usage_text::fill_lines(positional_parts, indent, text_width);
        lines.insert(lines.end(), more.begin(), more.end());
      }
      lines.insert(lines.begin(), prog);
    }
    usage.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) usage += '\n';
      usage += lines[i];
    }
  }
  // The trailing blank line separates the block from what follows; finish_screen removes it when
  // nothing follows.
  return std::string(kUsagePrefix) + usage + "\n\n";
}

std::string HelpFormatter::description_block() const {
  if (parser_.description_.empty()) return {};
  std::string text = parser_.description_;
  // Only "%(prog)" is expanded here. Any other placeholder makes expand_placeholders return the
  // description exactly as written.
  if (text.find("%(prog)") != std::string::npos) {
    const std::string& prog = parser_.prog_;
    text = expand_placeholders(text, [&prog](std::string_view name, bool quoted) -> std::optional<std::string> {
      if (name == "prog") return text_form(prog, quoted);
      return std::nullopt;
    });
  }
  const long width = std::max(width_, kMinTextWidth);
  if (parser_.raw_help_) {
    std::string out;
    // Raw mode keeps the description's own lines and joins them back with nothing between them, so
    // no refilling takes place.
    for (const std::string& line : text::split_lines(text, true)) out += line;
    return out + "\n\n";
  }
  return text::fill(text::normalize_space(text), width) + "\n\n";
}

// The widest header plus its indent, plus a two-space gap, capped at max_help_position_: "--host
// HOST" is 11 + 2 + 2 = 15.
long HelpFormatter::help_position() const {
  long longest = 0;
  for (const auto& group : parser_.groups_) {
    for (const std::size_t index : group->options_) {
      longest = std::max(longest, text_length(invocation(parser_.options_[index])) + kIndentStep);
    }
    if (const Commands* commands = group->commands_) {
      longest = std::max(longest, text_length(commands->metavar_) + kIndentStep);
      for (const auto& command : commands->entries_) {
        longest = std::max(longest, text_length(command->name) + 2 * kIndentStep);
      }
    }
  }
  return std::min(longest + 2, max_help_position_);
}

std::vector<std::string> HelpFormatter::help_lines(const std::string& text, long width) const {
  // Raw mode keeps the text's own line breaks; otherwise whitespace is normalized and the text
  // rewrapped to the width.
  if (parser_.raw_help_) return text::split_lines(text, false);
  return text::wrap(text::normalize_space(text), width);
}

std::string HelpFormatter::entry(const std::string& header, const std::string& help, long indent, long position,
                                 const PlaceholderLookup& placeholders) const {
  // The help column is at least 11 wide, even when position leaves less room, so lines can run
  // past width_.
  const long help_width = std::max(width_ - position, kMinTextWidth);
  // Room left for the header before the two-space gap; at position 24 and indent 2 that is 20
  // characters.
  const long header_width = position - indent - 2;
  const long header_length = text_length(header);

  std::string out = spaces(indent) + header;
  long first_indent = 0;
  // An entry with no help is just its header on a line of its own.
  if (help.empty()) {
    out += '\n';
  } else if (header_length <= header_width) {
    // A header that fits is padded so its help starts exactly at position.
    out += spaces(header_width - header_length) + "  ";
  } else {
    // A header too wide for its room ends its line, and the help starts on the next line at
    // position.
    out += '\n';
    first_indent = position;
  }

  std::vector<std::string> lines;
  if (!help.empty() && !text::strip(help).empty()) {
    const std::string expanded = expand_placeholders(help, placeholders);
    if (!expanded.empty()) lines = help_lines(expanded, help_width);
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The first help line continues the header's line, so it gets no indent unless the header was
    // too wide.
    out += spaces(i == 0 ? first_indent : position) + lines[i] + "\n";
  }
  // Whitespace-only help, or help that expands to nothing, leaves padding after the header; this
  // line feed ends that line.
  if (lines.empty() && out.back() != '\n') out += '\n';
  return out;
}

std::string HelpFormatter::section(const Group& group, long position) const {
  std::string items;
  for (const std::size_t index : group.options_) {
    const OptionSettings& option = parser_.options_[index];
    items += entry(invocation(option), option.help, kIndentStep, position, option_placeholders(option, parser_.prog_));
  }
  if (const Commands* commands = group.commands_) {
    // The command list's metavar line is indented 2, and each command entry under it is indented
    // 4.
    items += spaces(kIndentStep) + commands->metavar_ + "\n";
    for (const auto& command : commands->entries_) {
      items += entry(command->name, command->help, 2 * kIndentStep, position,
                     command_placeholders(command->name, command->help, parser_.prog_));
    }
  }
  // A group with no options and no command list is left out, title included.
  if (items.empty()) return {};
  // The leading line feed gives a blank line between sections; finish_screen collapses any doubled
  // breaks.
  return "\n" + group.title_ + ":\n" + items + "\n";
}

}  // namespace cli
