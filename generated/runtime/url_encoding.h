#pragma once
// Percent-encoding of path segments and query components.
#include <string>
#include <string_view>

namespace vellox::api {

// Keeps the unreserved characters (letters, digits, "-", ".", "_", "~") and writes every
// other byte as "%XX", so a value can never add a path segment or a query parameter.
std::string percent_encode(std::string_view text);

}  // namespace vellox::api
