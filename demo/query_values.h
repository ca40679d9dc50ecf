#pragma once
// Query parameters as the server receives them, and the reading of one value.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vellox::demo {

// Query parameters as received: name to every value given for it, in order.
using QueryValues = std::map<std::string, std::vector<std::string>>;

// The first value given for the parameter; nothing when it is absent.
std::optional<std::string> first_value(const QueryValues& query, const std::string& name);

// The items of a list sent as one value, separated by commas ("a,b" gives a and b).
std::vector<std::string> comma_items(const std::string& text);

// A boolean query word as "true" or "false": "true", "1" and "yes" in any letter case
// are true, everything else is false.
std::string canonical_boolean(const std::string& text);

}  // namespace vellox::demo
