#pragma once
// Keeps credentials out of the log: decides which names carry secrets and masks their values
// in argument lists and in values of any depth before they are written.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"

namespace credentials {

inline constexpr std::string_view MASK = "********";

// A credential name contains, in any letter case, password, secret, token or key.
bool is_credential_name(std::string_view name);

// True when an option written as `--written` (dashes already removed) may stand for a
// credential option: the name itself is a credential name, or it is a beginning of one of
// the known credential option names, which the parser would accept as an abbreviation.
bool is_credential_option(std::string_view written, std::span<const std::string> known_credential_options);

// The argument list as one log line: ['a', 'b'] with every credential value masked, both
// after a credential option token and in `--name=value` items.
std::string masked_argument_list(std::span<const std::string> arguments,
                                 std::span<const std::string> known_credential_options);

// A copy of `value` in which every value under a credential key, at any depth, is the mask.
json::Value masked(const json::Value& value);

}  // namespace credentials
