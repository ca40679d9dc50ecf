/*
 * Keeps entries in a vector searched linearly by name, so entries stay in creation order and set
 * replaces a value in place instead of adding a duplicate.
 */
#include "src/cli/parse_result.h"

namespace cli {

const Value* ParseResult::find(std::string_view name) const {
  for (const auto& [key, value] : entries) {
    if (key == name) return &value;
  }
  return nullptr;
}

Value* ParseResult::find(std::string_view name) {
  for (auto& [key, value] : entries) {
    if (key == name) return &value;
  }
  return nullptr;
}

void ParseResult::set(std::string_view name, Value value) {
  if (Value* existing = find(name)) {
    *existing = std::move(value);
  } else {
    entries.emplace_back(std::string(name), std::move(value));
  }
}

}  // namespace cli
