/*
 * Classifies command-line words by their shape alone. looks_like_negative_number accepts a minus
 * sign followed by digits with at most one dot between them. unmatched_word_is_value combines it
 * with whether the parser owns negative-number options to decide whether an unknown word is a
 * value.
 */
#include "src/cli/word_shape.h"

namespace cli {

namespace {

bool all_digits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

bool looks_like_negative_number(std::string_view word) {
  // Only one trailing line feed is dropped, and only here; unmatched_word_is_value's own checks
  // see the word with it.
  if (!word.empty() && word.back() == '\n') word.remove_suffix(1);
  if (word.size() < 2 || word[0] != '-') return false;
  const std::string_view rest = word.substr(1);
  if (all_digits(rest)) return true;
  const std::size_t dot = rest.find('.');
  // The left part may be empty: "-.5" splits into "" and "5", and all_digits accepts "", so it
  // counts; "-5." is refused because nothing follows the dot.
  if (dot == std::string_view::npos || dot + 1 == rest.size()) return false;
  return all_digits(rest.substr(0, dot)) && all_digits(rest.substr(dot + 1));
}

bool unmatched_word_is_value(std::string_view word, bool parser_has_negative_number_options) {
  if (word.size() < 2 || word[0] != '-') return true;
  // With negative-number options present, "-5" falls through to the space test and is read as an
  // option.
  if (looks_like_negative_number(word) && !parser_has_negative_number_options) return true;
  return word.find(' ') != std::string_view::npos;
}

}  // namespace cli
