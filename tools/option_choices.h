#pragma once
// The values that the schema allows for the options of each command: query options after
// their parameter's enumeration, body options after their field's.
#include <map>
#include <string>
#include <vector>

namespace tools {

// Command name -> option name (without dashes) -> allowed values in schema order; only
// options with a restricted set of values are listed.
using OptionChoices = std::map<std::string, std::map<std::string, std::vector<std::string>>, std::less<>>;

// Walks the catalogue as the program's command set is built, with the same arguments
// records, and collects the enumerations behind their options.
OptionChoices collect_option_choices();

}  // namespace tools
