#include "tools/completion_data.h"

#include "tools/shell_quoting.h"

namespace tools {

namespace {

struct TokenLists {
  std::vector<std::string> all;
  std::vector<std::string> valued;
  std::vector<std::string> many;
};

TokenLists token_lists(const std::vector<GroupEntry>& groups) {
  TokenLists lists;
  for (const GroupEntry& group : groups) {
    for (const OptionEntry& option : group.options) {
      for (const std::string& token : option.tokens) {
        lists.all.push_back(token);
        if (option.takes_value) lists.valued.push_back(token);
        if (option.zero_or_more) lists.many.push_back(token);
      }
    }
  }
  return lists;
}

std::string array_line(std::string_view name, const std::vector<std::string>& words) {
  return std::string("      ") + std::string(name) + "=(" + quoted_words(words, posix_quoted) + ")\n";
}

}  // namespace

CompletionFunctions completion_functions(const CommandReference& reference) {
  const std::string prefix = "_" + identifier_of(reference.program);
  return {prefix, prefix + "_command_options", prefix + "_option_choices"};
}

std::string posix_lookup_functions(const CommandReference& reference) {
  const CompletionFunctions names = completion_functions(reference);
  std::string out;
  out += "# Sets option_tokens (every token), value_tokens (tokens that take a value) and\n";
  out += "# list_tokens (tokens that take several) for the command named by $1.\n";
  out += names.options + "() {\n";
  out += "  option_tokens=() value_tokens=() list_tokens=()\n";
  out += "  case \"$1\" in\n";
  for (const CommandEntry& command : reference.commands) {
    const TokenLists lists = token_lists(command.groups);
    out += "    " + posix_quoted(command.name) + ")\n";
    out += array_line("option_tokens", lists.all);
    if (!lists.valued.empty()) out += array_line("value_tokens", lists.valued);
    if (!lists.many.empty()) out += array_line("list_tokens", lists.many);
    out += "      ;;\n";
  }
  out += "  esac\n}\n\n";

  out += "# Sets value_choices to the values allowed for the option $2 of the command $1.\n";
  out += names.choices + "() {\n";
  out += "  value_choices=()\n";
  out += "  case \"$1\" in\n";
  for (const CommandEntry& command : reference.commands) {
    std::string cases;
    for (const GroupEntry& group : command.groups) {
      for (const OptionEntry& option : group.options) {
        if (option.choices.empty()) continue;
        for (const std::string& token : option.tokens) {
          cases += "        " + posix_quoted(token) + ") value_choices=(" + quoted_words(option.choices, posix_quoted) +
                   ") ;;\n";
        }
      }
    }
    if (cases.empty()) continue;
    out += "    " + posix_quoted(command.name) + ")\n";
    out += "      case \"$2\" in\n" + cases + "      esac\n      ;;\n";
  }
  out += "  esac\n}\n";
  return out;
}

std::vector<std::string> main_tokens(const CommandReference& reference) { return token_lists(reference.groups).all; }

std::string command_and_last_option_scan(const std::string& loop_head, const std::string& word_at_i) {
  std::string out;
  out += "  " + loop_head + "\n";
  out += "    word=" + word_at_i + "\n";
  out += "    if [[ -z $command ]]; then\n";
  out += "      [[ $word == -* ]] || command=$word\n";
  out += "    elif [[ $word == -* ]]; then\n";
  out += "      last_option=$word last_index=i\n";
  out += "    fi\n";
  out += "  done\n";
  return out;
}

}  // namespace tools
