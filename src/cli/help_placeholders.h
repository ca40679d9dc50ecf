#pragma once
// Expands the named placeholders of a help text: "%(name)s" gives the plain form of a
// value, "%(name)r" its quoted form, and "%%" a single percent sign. A text that uses a
// percent sign in any other way, or names an unknown value, is shown as written.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "cli/option_spec.h"

namespace cli {

using PlaceholderLookup = std::function<std::optional<Value>(std::string_view name)>;

std::string expand_placeholders(const std::string& text, const PlaceholderLookup& lookup);

}  // namespace cli
