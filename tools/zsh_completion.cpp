/*
 * Generates the zsh completion script as text. The script holds the shared lookup functions and
 * one completion function that scans the words before the cursor for the command and the last
 * option. Before a command it offers the main options or the described commands. After an option
 * that wants a value it offers that option's choices, or files when there are none, and otherwise
 * the command's options. Texts from the command set written here pass through posix_quoted,
 * one_line or identifier_of.
 */
#include "tools/zsh_completion.h"

#include "tools/completion_data.h"
#include "tools/shell_quoting.h"

namespace tools {

namespace {

// "name:help" entries for _describe, whose own separator in a name takes a backslash.
std::vector<std::string> described(const CommandReference& reference) {
  std::vector<std::string> entries;
  for (const CommandEntry& command : reference.commands) {
    std::string name;
    for (const char c : command.name) {
      // _describe splits an entry at its first unescaped colon, so a colon or backslash in the
      // name is escaped, while the help after the separator is not.
      if (c == ':' || c == '\\') name += '\\';
      name += c;
    }
    entries.push_back(name + ":" + one_line(command.help));
  }
  return entries;
}

}  // namespace

std::string zsh_completion_script(const CommandReference& reference) {
  const CompletionFunctions names = completion_functions(reference);
  std::string out;
  out += "#compdef " + identifier_of(reference.program) + "\n";
  out += "# zsh completion for " + one_line(reference.program) + ", made from its command set.\n\n";
  out += posix_lookup_functions(reference);
  out += "\n" + names.prefix + "() {\n";
  out += "  local command='' last_option='' word value_wanted=''\n";
  out += "  local -i i last_index=0\n";
  out += "  local -a option_tokens value_tokens list_tokens value_choices described_commands\n";
  // The scan starts at index 2, after the program name, and stops before CURRENT, the word being
  // completed.
  out += command_and_last_option_scan("for (( i = 2; i < CURRENT; i++ )); do", "${words[i]}");
  out += "  if [[ -z $command ]]; then\n";
  out += "    if [[ $PREFIX == -* ]]; then\n";
  out += "      compadd -- " + quoted_words(main_tokens(reference), posix_quoted) + "\n";
  out += "    else\n";
  out += "      described_commands=(" + quoted_words(described(reference), posix_quoted) + ")\n";
  out += "      _describe -t commands 'command' described_commands\n";
  out += "    fi\n";
  out += "    return\n";
  out += "  fi\n";
  out += "  " + names.options + " \"$command\"\n";
  out += "  if [[ $PREFIX != -* && -n $last_option ]]; then\n";
  // (Ie) gives the exact-match index, or zero when absent, so a single-value option wants a value
  // only when it is the word just before the cursor.
  out += "    (( last_index == CURRENT - 1 && ${value_tokens[(Ie)$last_option]} )) && value_wanted=yes\n";
  // A list option keeps wanting values however many follow it, unless the cursor word starts with
  // "-".
  out += "    (( ${list_tokens[(Ie)$last_option]} )) && value_wanted=yes\n";
  out += "  fi\n";
  out += "  if [[ -n $value_wanted ]]; then\n";
  out += "    " + names.choices + " \"$command\" \"$last_option\"\n";
  out += "    if (( ${#value_choices} )); then\n";
  out += "      compadd -a value_choices\n";
  out += "    else\n";
  out += "      _files\n";
  out += "    fi\n";
  out += "    return\n";
  out += "  fi\n";
  out += "  compadd -a option_tokens\n";
  out += "}\n\n";
  // Autoloaded from the function path, the file is the completion function's body and runs
  // it; sourced into a shell that has compinit, it registers the function instead.
  out += "if [[ $zsh_eval_context[-1] == loadautofunc ]]; then\n";
  out += "  " + names.prefix + " \"$@\"\n";
  out += "else\n";
  out += "  compdef " + names.prefix + " " + posix_quoted(reference.program) + "\n";
  out += "fi\n";
  return out;
}

}  // namespace tools
