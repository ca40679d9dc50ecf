/*
 * Finds headers by a linear scan that ignores letter case; when a name repeats, the first one
 * received wins.
 */
#include "generated/hand_written_runtime/response_headers.h"

#include "generated/hand_written_runtime/ascii_case.h"

namespace vellox::api {

bool ResponseHeaders::has(std::string_view name) const {
  for (const auto& entry : entries_) {
    if (equals_ignoring_case(entry.first, name)) return true;
  }
  return false;
}

// The value is returned as a new string, so it stays valid after entries_ changes.
std::string ResponseHeaders::get(std::string_view name, std::string_view fallback) const {
  for (const auto& entry : entries_) {
    if (equals_ignoring_case(entry.first, name)) return entry.second;
  }
  return std::string(fallback);
}

}  // namespace vellox::api
