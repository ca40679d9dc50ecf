#include "generated/hand_written_runtime/response_headers.h"

namespace vellox::api {
namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

bool ResponseHeaders::has(std::string_view name) const {
  for (const auto& entry : entries_) {
    if (same_name(entry.first, name)) return true;
  }
  return false;
}

std::string ResponseHeaders::get(std::string_view name, std::string_view fallback) const {
  for (const auto& entry : entries_) {
    if (same_name(entry.first, name)) return entry.second;
  }
  return std::string(fallback);
}

}  // namespace vellox::api
