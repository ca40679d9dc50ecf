// Fuzzes the masking of the logged argument list against the parser that later reads the
// same list. The input is an argument list, one word per line (after the program name);
// any bytes may stand in a word: dashes, "=", spaces, abbreviations of the options below,
// negative numbers, bytes that are not UTF-8. The list is parsed by a parser laid out like
// the program's (colour and help flags on the main parser, commands whose options share
// beginnings, credential options that take one value or a list); every value the parser
// gives a credential option is a secret, and the masked list must not show it. A word
// shown as written whose text is that of a secret may still be another option's value
// (the same text given to a list that a later option replaced, say): the list is parsed
// again with that word replaced by a marker of the same shape, and only when the marker
// then becomes a credential option's value was the word the secret.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/cli/parser.h"
#include "src/log/argument_masking.h"
#include "src/log/credential_names.h"

namespace {

struct Frame {
  cli::Parser main{"vellox_api_client"};
  std::vector<std::string> options;             // every option name of every command
  std::vector<std::string> credential_options;  // those that are credential names

  static cli::OptionSettings option(std::vector<std::string> tokens, cli::Kind kind, bool zero_or_more = false) {
    cli::OptionSettings spec;
    spec.tokens = std::move(tokens);
    spec.kind = kind;
    spec.zero_or_more = zero_or_more;
    return spec;
  }

  static void add_optional(cli::Parser& parser) {
    cli::Group& group = parser.add_group("Optional Arguments");
    group.add(option({"-c", "--color"}, cli::Kind::StoreTrue));
    group.add(option({"-h", "--help"}, cli::Kind::Help));
  }

  void add_option(cli::Group& group, const std::string& name, cli::Kind kind = cli::Kind::Store,
                  bool zero_or_more = false) {
    group.add(option({"--" + name}, kind, zero_or_more));
    options.push_back(name);
    if (masking::is_credential_name(name)) credential_options.push_back(name);
  }

  Frame() {
    add_optional(main);
    cli::Commands& commands = main.add_commands("API commands", "<COMMAND>");
    cli::Parser& token = commands.add_command("token_create", "", "", true);
    add_optional(token);
    cli::Group& token_group = token.add_group("Body Arguments");
    for (const char* name :
         {"host", "username", "password", "passphrase_hint", "mfa_token", "access_token", "media_type", "webhook__url",
          "webhook__timeout", "slack__webhook_url", "client_secret", "client_id", "page"}) {
      add_option(token_group, name);
    }
    add_option(token_group, "skip_ssl_verification", cli::Kind::StoreTrue);
    add_option(token_group, "api_keys", cli::Kind::Store, true);
    add_option(token_group, "regions", cli::Kind::Store, true);
    cli::Parser& list = commands.add_command("policies_list", "", "", true);
    add_optional(list);
    cli::Group& list_group = list.add_group("Query Arguments");
    for (const char* name : {"host", "access_token", "search", "page"}) add_option(list_group, name);
  }
};

const Frame& frame() {
  static const Frame built;
  return built;
}

void collect(const cli::Value& value, std::vector<std::string>& into) {
  if (const auto* text = std::get_if<std::string>(&value)) into.push_back(*text);
  if (const auto* list = std::get_if<std::vector<std::string>>(&value))
    into.insert(into.end(), list->begin(), list->end());
}

std::vector<std::string> credential_values(const cli::ParseOutcome& outcome) {
  std::vector<std::string> values;
  if (outcome.exited) return values;
  for (const auto& [name, value] : outcome.result.entries) {
    if (masking::is_credential_name(name)) collect(value, values);
  }
  return values;
}

// A value of the same shape as `text` (a word that looks like a negative number stays
// one) that is no word of the list nor the value part of one.
std::string marker_for(std::string_view text, const std::vector<std::string>& words) {
  std::string marker = text.starts_with("-") ? "-918273645" : "fuzzmarker";
  const auto taken = [&words](const std::string& candidate) {
    return std::any_of(words.begin(), words.end(),
                       [&candidate](const std::string& word) { return word.find(candidate) != std::string::npos; });
  };
  while (taken(marker)) marker += '1';
  return marker;
}

// Whether the word at `index` of the list (its value part after `value_at`) is what the
// parser gives a credential option.
bool is_credential_value(const cli::Parser& parser, std::vector<std::string> words, std::size_t index,
                         std::size_t value_at) {
  const std::string marker = marker_for(std::string_view(words[index]).substr(value_at), words);
  words[index] = words[index].substr(0, value_at) + marker;
  const std::vector<std::string> values = credential_values(parser.parse(words));
  return std::find(values.begin(), values.end(), marker) != values.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Frame& parsers = frame();
  std::vector<std::string> words;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty() && words.size() < 64) {
    const std::size_t end = input.find('\n');
    words.emplace_back(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
  const cli::ParseOutcome outcome = parsers.main.parse(words);

  std::vector<std::string> arguments{"vellox_api_client"};
  arguments.insert(arguments.end(), words.begin(), words.end());
  const std::vector<std::string> shown = masking::masked_arguments(arguments, parsers.credential_options);
  if (shown.size() != arguments.size()) std::abort();
  if (outcome.exited) return 0;  // a usage error or help: the parser gives no values to judge by

  std::vector<std::string> secrets;
  std::vector<std::string> others{arguments.front(), outcome.result.command};
  for (const auto& [name, value] : outcome.result.entries) {
    collect(value, masking::is_credential_name(name) ? secrets : others);
  }
  const std::set<std::string> visible(others.begin(), others.end());
  for (const std::string& secret : secrets) {
    // A value also given to an option that is no credential is rightly shown there.
    if (secret.empty() || secret == masking::MASK || visible.contains(secret)) continue;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
      if (shown[i] != arguments[i]) continue;
      const std::string& word = arguments[i];
      const std::size_t equals = word.find('=');
      const bool joined =
          word.starts_with("--") && equals != std::string::npos && std::string_view(word).substr(equals + 1) == secret;
      if (word == secret && is_credential_value(parsers.main, words, i - 1, 0)) std::abort();
      if (joined && is_credential_value(parsers.main, words, i - 1, equals + 1)) std::abort();
    }
  }
  return 0;
}
