/*
 * Builds the text of a bash completion script from a CommandReference. The generated function
 * scans the words before the cursor for the command and the last option. Before a command it
 * offers the main parser's options or the command names. After a command it offers that command's
 * options, and for an option expecting a value it offers that option's choices or file names.
 * Lookup functions emitted before it fill the option and choice arrays.
 */
#include "tools/bash_completion.h"

#include "tools/completion_data.h"
#include "tools/shell_quoting.h"

namespace tools {

namespace {

// Command names in the order of the reference.
std::vector<std::string> command_names(const CommandReference& reference) {
  std::vector<std::string> names;
  for (const CommandEntry& command : reference.commands) names.push_back(command.name);
  return names;
}

}  // namespace

std::string bash_completion_script(const CommandReference& reference) {
  const CompletionFunctions names = completion_functions(reference);
  std::string out;
  out += "# bash completion for " + one_line(reference.program) + ", made from its command set.\n\n";
  out += posix_lookup_functions(reference);
  out += "\n" + names.prefix + "() {\n";
  out += "  local cur=${COMP_WORDS[COMP_CWORD]}\n";
  out += "  local command='' last_option='' word\n";
  out += "  local -i i last_index=0\n";
  out += "  local -a option_tokens=() value_tokens=() list_tokens=() value_choices=() candidates=()\n";
  out += "  COMPREPLY=()\n";
  // The main parser's options take no value, so its first other word is the command.
  out += command_and_last_option_scan("for ((i = 1; i < COMP_CWORD; i++)); do", "${COMP_WORDS[i]}");
  out += "  if [[ -z $command ]]; then\n";
  out += "    if [[ $cur == -* ]]; then\n";
  out += "      candidates=(" + quoted_words(main_tokens(reference), posix_quoted) + ")\n";
  out += "    else\n";
  out += "      candidates=(" + quoted_words(command_names(reference), posix_quoted) + ")\n";
  out += "    fi\n";
  out += "  else\n";
  out += "    " + names.options + " \"$command\"\n";
  out += "    candidates=(\"${option_tokens[@]}\")\n";
  // A value is wanted only when the current word is not an option and an option came before it.
  out += "    if [[ $cur != -* && -n $last_option ]]; then\n";
  out += "      local value_wanted=''\n";
  // A token in value_tokens wants a value only in the word right after it; a token in list_tokens
  // wants one in every later word while it is still the last option seen.
  out += "      for word in \"${value_tokens[@]}\"; do\n";
  out += "        [[ $word == \"$last_option\" ]] && ((last_index == COMP_CWORD - 1)) && value_wanted=yes\n";
  out += "      done\n";
  out += "      for word in \"${list_tokens[@]}\"; do\n";
  out += "        [[ $word == \"$last_option\" ]] && value_wanted=yes\n";
  out += "      done\n";
  out += "      if [[ -n $value_wanted ]]; then\n";
  out += "        " + names.choices + " \"$command\" \"$last_option\"\n";
  // No choices: complete file names instead; -o filenames lets bash mark folders, and the redirect
  // hides the error from a bash without compopt.
  out += "        if ((${#value_choices[@]} == 0)); then\n";
  out += "          compopt -o filenames 2>/dev/null\n";
  out += "          mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")\n";
  out += "          return 0\n";
  out += "        fi\n";
  out += "        candidates=(\"${value_choices[@]}\")\n";
  out += "      fi\n";
  out += "    fi\n";
  out += "  fi\n";
  // Compared as plain texts: nothing from the command set is expanded by the shell.
  out += "  for word in \"${candidates[@]}\"; do\n";
  out += "    [[ $word == \"$cur\"* ]] && COMPREPLY+=(\"$word\")\n";
  out += "  done\n";
  out += "  return 0\n";
  out += "}\n\n";
  // Registers the function for the program's quoted name.
  out += "complete -F " + names.prefix + " " + posix_quoted(reference.program) + "\n";
  return out;
}

}  // namespace tools
