#pragma once
// Masks the logged argument list the way the command-line parser will read it, before it
// has read it: the values that a credential option would take are masked, every other
// word stays readable.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace masking {

// True when `--written` (given without its dashes and without any "=value") may name a
// credential option: it is a credential name, or the beginning of one of
// `credential_options`, which the parser accepts as an abbreviation of it.
bool is_credential_option(std::string_view written, std::span<const std::string> credential_options);

// The argument list's words as the log shows them, every word that may be a credential
// option's value written as the mask:
// - only "--" words name options that are matched against the credential options; a
//   single-dash word ("-c", "-a") never does;
// - "--name=value" of a credential option has its value masked;
// - the word right after a credential option token is masked whatever it looks like (a
//   "--" between them passes that on to the word after it); so is every further word the
//   parser could take as a value: a word not beginning with "-", "-" itself, a word that
//   looks like a negative number, a word holding a space; the run ends at the next word
//   the parser reads as an option;
// - the words at `secret_items` (positions in `arguments`, which whoever added those words
//   knows to hold a secret, such as a configured value that takes in a credential) are
//   masked whole, whatever they look like;
// - every word has the passwords of its URLs masked.
std::vector<std::string> masked_arguments(std::span<const std::string> arguments,
                                          std::span<const std::string> credential_options,
                                          std::span<const std::size_t> secret_items = {});

// The masked words as one log line: "[", each word quoted as the plain rendering quotes a
// text, ", " between them, "]".
std::string masked_argument_list(std::span<const std::string> arguments,
                                 std::span<const std::string> credential_options,
                                 std::span<const std::size_t> secret_items = {});

}  // namespace masking
