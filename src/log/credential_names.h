#pragma once
// The one rule that decides which names carry secrets. Every place that logs, quotes or
// shows a value asks it before the value is written.
#include <string_view>

namespace masking {

// The text written in place of a secret value.
inline constexpr std::string_view MASK = "********";

// True for an option, field, key or header name whose value is a secret: the name holds,
// in any letter case, password, secret, token or key; or it is one of the names that carry
// credentials without those words (the authorization and cookie headers, a Slack
// channel's webhook_url). An option name of a nested field ("webhook__url", "holder__field")
// is judged as that field under that holder, see is_credential_field.
bool is_credential_name(std::string_view name);

// True for the key `key` of an object that stands under the key `holder` (empty for the
// top level): a credential name, or a field that is a secret only where it stands, such as
// the `url` of the generic `webhook` channel, which is a secret address.
bool is_credential_field(std::string_view holder, std::string_view key);

}  // namespace masking
