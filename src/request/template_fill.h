#pragma once
// Puts values into the "{field}" places of a template such as HEADER_ACCEPT.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace request {

using TemplateFields = std::vector<std::pair<std::string_view, std::string_view>>;

// Replaces every "{name}" whose name is a field by that field's value, in one pass: a
// value is never searched for places itself. Other braces stay as they are.
std::string fill_template(std::string_view pattern, const TemplateFields& fields);

}  // namespace request
