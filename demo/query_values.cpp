/*
 * Reads query parameters: the first value given for a name, a boolean word, and comma-separated
 * lists.
 */
#include "demo/query_values.h"

#include "demo/text_case.h"

namespace vellox::demo {

std::optional<std::string> first_value(const QueryValues& query, const std::string& name) {
  const auto found = query.find(name);
  // A name that is present with no values counts as absent.
  if (found == query.end() || found->second.empty()) return std::nullopt;
  return found->second.front();
}

std::string canonical_boolean(const std::string& text) {
  const std::string word = lower(text);
  return (word == "true" || word == "1" || word == "yes") ? "true" : "false";
}

std::vector<std::string> comma_items(const std::string& text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    // Empty items are kept: "a,,b" gives a, an empty item and b, and an empty text gives one empty
    // item.
    items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

}  // namespace vellox::demo
