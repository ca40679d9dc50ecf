#pragma once
// What the bash and zsh scripts share: the shell functions that tell, for a command, its
// option tokens, the tokens that take a value, those that take several, and the allowed
// values of an option. Both shells read this code the same way. The arrays they set avoid
// the names that zsh keeps for itself ("options", "commands").
#include <string>
#include <vector>

#include "tools/command_reference.h"

namespace tools {

// The names of the functions, made from the program's name.
struct CompletionFunctions {
  std::string prefix;   // "_vellox_api_client"
  std::string options;  // sets option_tokens, value_tokens and list_tokens for the command "$1"
  std::string choices;  // sets value_choices for the command "$1" and the option "$2"
};

CompletionFunctions completion_functions(const CommandReference& reference);

// The two look-up functions, every name single-quoted; an unknown command or option leaves
// the arrays empty.
std::string posix_lookup_functions(const CommandReference& reference);

// Every token of the program's own options (those before the command).
std::vector<std::string> main_tokens(const CommandReference& reference);

// The loop over the words before the cursor that finds the command (the first word that is no
// option) and the last option after it ("last_option", at "last_index"). `loop_head` is the
// shell's own "for" line over i, `word_at_i` the word at i ("${COMP_WORDS[i]}").
std::string command_and_last_option_scan(const std::string& loop_head, const std::string& word_at_i);

}  // namespace tools
