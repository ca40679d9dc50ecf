#pragma once
// Expands the named placeholders of a help text: "%(name)s" gives the plain form of a
// value, "%(name)r" its quoted form, and "%%" a single percent sign. A text that uses a
// percent sign in any other way, or names an unknown value, is shown as written.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cli {

// The text that stands for a named value, quoted or plain, or nothing for an unknown name.
using PlaceholderLookup = std::function<std::optional<std::string>(std::string_view name, bool quoted)>;

std::string expand_placeholders(const std::string& text, const PlaceholderLookup& lookup);

}  // namespace cli
