#pragma once
// Percent-encoding of path segments and query components.
#include <string>
#include <string_view>

namespace vellox::api {

// Keeps the unreserved characters (letters, digits, "-", ".", "_", "~") and writes every
// other byte as "%XX", so a value can never add a path segment or a query parameter.
std::string percent_encode(std::string_view text);

// A value as one path segment that addresses what the value names: percent_encode, and
// a value made only of dots ("." or ".." above all) with every dot written "%2E", so that
// no dot segment, which the HTTP layer or the server would resolve against the segments
// before it, reaches the URL. An empty value has no segment form: the caller refuses it.
std::string encode_path_segment(std::string_view value);

}  // namespace vellox::api
