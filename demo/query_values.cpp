#include "demo/query_values.h"

#include "demo/text_case.h"

namespace vellox::demo {

std::optional<std::string> first_value(const QueryValues& query, const std::string& name) {
  const auto found = query.find(name);
  if (found == query.end() || found->second.empty()) return std::nullopt;
  return found->second.front();
}

std::string canonical_boolean(const std::string& text) {
  const std::string word = lower(text);
  return (word == "true" || word == "1" || word == "yes") ? "true" : "false";
}

}  // namespace vellox::demo
