#pragma once
// The one rule that decides which names carry secrets. Every place that logs, quotes or
// shows a value asks it before the value is written.
#include <string_view>

namespace masking {

// The text written in place of a secret value.
inline constexpr std::string_view MASK = "********";

// True for an option, field, key or header name whose value is a secret: the name holds,
// in any letter case, password, secret, token or key, or it is one of the names that
// carry credentials without those words (authorization and cookie headers, secret
// addresses such as webhook URLs).
bool is_credential_name(std::string_view name);

}  // namespace masking
