#pragma once
// How a parser reads a command-line word that matches none of its options. Shared by the
// parser and by whatever must predict the parser's reading before it runs (the masking of
// the logged argument list).
#include <string_view>

namespace cli {

// A word such as "-5" or "-1.5" (a line feed at its end allowed).
bool looks_like_negative_number(std::string_view word);

// True when a word that matches no option is still a value: it does not begin with "-",
// it is "-" alone, it looks like a negative number and the parser has no option that
// looks like one, or it holds a space. Otherwise the word is read as an (unknown) option.
bool unmatched_word_is_value(std::string_view word, bool parser_has_negative_number_options);

}  // namespace cli
