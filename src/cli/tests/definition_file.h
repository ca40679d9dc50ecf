#pragma once
// Reads the data files of the differential test: a parser definition (the main parser, its
// groups, options and commands) and a list of cases, both tab-separated with escapes, and
// builds our parser from the definition. The argparse side reads the same files.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/cli/parser.h"

namespace cli::testing {

// \\ \t \n \r \e (escape character) and \xHH (a raw byte).
std::string unescape(std::string_view field);
std::string escape(std::string_view text);

// The tab-separated fields of every line that is neither empty nor a comment.
std::vector<std::vector<std::string>> read_records(const std::string& path);

// Expands the colour marks {c:NN} and {/c}: to escape sequences, or to nothing.
std::string coloured(std::string_view text, bool colour);

// The main parser of a definition file; every command's `func` is its name.
std::unique_ptr<Parser> build_parser(const std::string& path, bool colour);

}  // namespace cli::testing
