#pragma once
// Expansion of %(key)s references and %% in values.
#include <functional>
#include <string>
#include <string_view>

namespace ini {

// How deeply references may be nested before a value is given up.
inline constexpr int MAX_INTERPOLATION_DEPTH = 10;

// Finds the raw value of a key (already in lower case), or gives nullptr.
using RawLookup = std::function<const std::string*(const std::string& key)>;

// Expands the raw value of `key` in `section`; throws InterpolationError.
std::string expand_value(std::string_view section, const std::string& key, const std::string& raw,
                         const RawLookup& lookup);

}  // namespace ini
