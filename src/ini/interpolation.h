#pragma once
// Expansion of %(key)s references and %% in values.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "src/ini/secret_text.h"

namespace ini {

// How deeply references may be nested before a value is given up.
inline constexpr int MAX_INTERPOLATION_DEPTH = 10;

// How large an expanded value may grow, in bytes; beyond it the value is given up. Each
// reference followed counts as one step, and no more than this many steps are taken either,
// so that references to empty values cannot keep the expansion busy without bound.
inline constexpr std::size_t MAX_EXPANSION_BYTES = std::size_t{1} << 20;

// Finds the raw value of a key (already in lower case), or gives nullptr.
using RawLookup = std::function<const std::string*(const std::string& key)>;

// Which keys hold secrets, for the messages and the shown form of an expansion.
struct SecretLookup {
  std::function<bool(const std::string& key)> is_secret;  // key in lower case
  std::function<std::string(const std::string& key)> shown_key;
  std::string_view mask;
};

struct Expansion {
  std::string value;
  // The value as a message may show it: the mask for a secret key's value, and the mask in
  // place of every secret value that a reference took in.
  std::string shown;
};

// Expands the raw value of `key` in `section`; throws InterpolationError, whose message
// shows neither a secret value nor any part of one.
Expansion expand_value(std::string_view section, const std::string& key, const std::string& raw,
                       const RawLookup& lookup, const SecretLookup& secrets);

}  // namespace ini
