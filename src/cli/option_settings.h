#pragma once
// What a parser knows about one option: its tokens, where its value goes, how it takes
// values, whether it must be given, its default and its help text.
#include <string>
#include <variant>
#include <vector>

namespace cli {

// The value of one parse-result entry; std::monostate means the entry holds no value.
using Value = std::variant<std::monostate, bool, long long, std::string, std::vector<std::string>>;

enum class Kind {
  Store,      // takes one value (or zero or more with zero_or_more)
  StoreTrue,  // a flag: true when given
  Help,       // prints the help screen of its parser and ends the parse with status 0
};

struct OptionSettings {
  std::vector<std::string> tokens;  // e.g. {"-c", "--color"} or {"--host"}
  std::string dest;  // entry name; empty: the first long token without its dashes, else the first token's
  Kind kind = Kind::Store;
  bool zero_or_more = false;  // a list of texts, empty when the option stands alone
  bool required = false;
  Value default_value;  // a flag without a default defaults to false
  std::string help;
};

}  // namespace cli
