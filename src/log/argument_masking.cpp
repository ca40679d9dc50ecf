#include "src/log/argument_masking.h"

#include <algorithm>
#include <utility>

#include "src/cli/word_shape.h"
#include "src/json/repr.h"
#include "src/log/credential_names.h"
#include "src/log/url_masking.h"

namespace masking {
namespace {

constexpr std::string_view LONG_PREFIX = "--";

// The parser of this program defines no option that looks like a negative number, so such
// a word is always a value.
constexpr bool NO_NEGATIVE_NUMBER_OPTIONS = false;

bool could_be_value(std::string_view word) { return cli::unmatched_word_is_value(word, NO_NEGATIVE_NUMBER_OPTIONS); }

}  // namespace

bool is_credential_option(std::string_view written, std::span<const std::string> credential_options) {
  if (written.empty()) return false;
  if (is_credential_name(written)) return true;
  return std::any_of(credential_options.begin(), credential_options.end(),
                     [&](const std::string& option) { return option.starts_with(written); });
}

std::vector<std::string> masked_arguments(std::span<const std::string> arguments,
                                          std::span<const std::string> credential_options,
                                          std::span<const std::size_t> secret_items) {
  std::vector<std::string> words;
  words.reserve(arguments.size());
  bool taking_values = false;  // the words after a credential option token are its values
  bool value_due = false;      // the next word is the one right after a credential option token
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    const bool right_after_option = std::exchange(value_due, false);
    std::string shown;
    if (i == 0) {
      shown = masked_urls(word);
    } else if (word == LONG_PREFIX) {
      // "--" passes the word after it on as a value.
      value_due = right_after_option;
      shown = word;
    } else if (right_after_option || (taking_values && could_be_value(word))) {
      // The word right after the option is masked whatever it looks like: the parser takes
      // it as the value, or refuses the option for want of one, which a value that merely
      // looks like an option (a secret beginning with "-") was meant to be.
      shown = MASK;
    } else if (word.starts_with(LONG_PREFIX)) {
      const std::string_view written = std::string_view(word).substr(LONG_PREFIX.size());
      const std::size_t equals = written.find('=');
      if (equals == std::string_view::npos) {
        taking_values = is_credential_option(written, credential_options);
        value_due = taking_values;
        shown = masked_urls(word);
      } else {
        // "--=value" would be read as whatever option "--" alone abbreviates: masked too.
        const std::string_view name = written.substr(0, equals);
        taking_values = false;
        if (name.empty() || is_credential_option(name, credential_options)) {
          shown = std::string(LONG_PREFIX).append(name).append("=").append(MASK);
        } else {
          shown = masked_urls(word);
        }
      }
    } else {
      // A value of some other option, a command word, or a single-dash option.
      if (!could_be_value(word)) taking_values = false;
      shown = masked_urls(word);
    }
    // A word known to hold a secret still counts for what the parser makes of the words
    // after it (decided above); only its text is hidden.
    if (std::find(secret_items.begin(), secret_items.end(), i) != secret_items.end()) shown = MASK;
    words.push_back(std::move(shown));
  }
  return words;
}

std::string masked_argument_list(std::span<const std::string> arguments,
                                 std::span<const std::string> credential_options,
                                 std::span<const std::size_t> secret_items) {
  std::string line = "[";
  const std::vector<std::string> words = masked_arguments(arguments, credential_options, secret_items);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) line += ", ";
    line += json::repr_text(words[i]);
  }
  line += "]";
  return line;
}

}  // namespace masking
