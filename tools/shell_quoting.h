#pragma once
// Quoting of texts taken from the command set into the completion scripts, so that no name,
// help line or value is ever read as shell code.
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// A single-quoted word for bash and zsh: every "'" becomes "'\''".
std::string posix_quoted(std::string_view text);

// A single-quoted word for fish, where a backslash and a "'" inside quotes take a backslash.
std::string fish_quoted(std::string_view text);

// The words, each quoted by `quote`, joined by single spaces.
std::string quoted_words(const std::vector<std::string>& words, std::string (*quote)(std::string_view));

// A text on one line: line breaks, tabs and other control characters become spaces, and
// runs of spaces shrink to one (help lines shown beside a completion).
std::string one_line(std::string_view text);

// A name usable in a shell function's name: letters, digits and "_" kept, anything else "_".
std::string identifier_of(std::string_view text);

}  // namespace tools
