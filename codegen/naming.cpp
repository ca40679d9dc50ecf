/*
 * Turns snake-case schema names into the client's class, operation and command names, and tests
 * whether a name is snake case; each function is a pure string transform with no shared state.
 */
#include "codegen/naming.h"

namespace vellox::codegen {

std::string camel_case(std::string_view snake) {
  std::string result;
  bool start_of_word = true;
  for (char c : snake) {
    if (c == '_') {
      start_of_word = true;
      continue;
    }
    // Only a lower-case letter at the start or after an underscore is raised; a digit stays, so
    // "a_1" and "a1" both give "A1".
    result.push_back(start_of_word && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    start_of_word = false;
  }
  return result;
}

bool is_snake_case(std::string_view name) {
  // "a_b1" passes; "1a", "a_", "a__b" and "" fail.
  if (name.empty() || name.front() < 'a' || name.front() > 'z' || name.back() == '_') return false;
  char previous = 0;
  for (char c : name) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!allowed || (c == '_' && previous == '_')) return false;
    previous = c;
  }
  return true;
}

std::string operation_name(std::string_view operation_id) { return std::string(operation_id) + "_with_http_info"; }

std::string command_name(std::string_view operation_id) {
  constexpr std::string_view kSuffix = "_with_http_info";
  std::string name = operation_name(operation_id);
  // The search resumes where a removal happened: id "a_with_http_info" gives
  // "a_with_http_info_with_http_info", then "a_with_http_info", then "a".
  for (std::size_t at = name.find(kSuffix); at != std::string::npos; at = name.find(kSuffix, at)) {
    name.erase(at, kSuffix.size());
  }
  return name;
}

std::string service_class_name(std::string_view tag) { return camel_case(tag) + "Api"; }

}  // namespace vellox::codegen
