#pragma once
// Word wrapping for help texts. Text is cut into chunks (runs of white space, words, and
// the parts of hyphenated words: "goof-" "ball"), and lines are filled greedily with
// chunks; white space at the edges of lines is dropped, and a word longer than a line is
// split, after its last hyphen that fits when it has one.
#include <string>
#include <string_view>
#include <vector>

namespace cli::text {

// The chunks that wrapping works with; concatenated they give `text` back.
std::vector<std::u32string> wrap_chunks(std::u32string_view text);

// Lines of at most `width` code points, each starting with its indent (the first line with
// `first_indent`, the others with `indent`), which counts towards the width.
std::vector<std::string> wrap(std::string_view utf8, long width, std::string_view first_indent = {},
                              std::string_view indent = {});

// The wrapped lines joined by line feeds.
std::string fill(std::string_view utf8, long width, std::string_view indent = {});

}  // namespace cli::text
