/*
 * Converts one parse-result value (a text, number, bool, list or absent marker) into the form each
 * consumer needs: a call parameter, a single text or a loggable JSON value. merge_parameter then
 * combines named parameters so that later ones override.
 */
#include "src/request/parameter_values.h"

#include <stdexcept>
#include <utility>

#include "src/json/repr.h"
#include "src/log/value_masking.h"

namespace request {

std::optional<vellox::api::CallValue> call_value(const cli::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return vellox::api::CallValue(*text);
  if (const auto* list = std::get_if<std::vector<std::string>>(&value)) return vellox::api::CallValue(*list);
  // Numbers and flags are sent as text: 42 becomes "42", and true becomes "true".
  if (const auto* number = std::get_if<long long>(&value)) return vellox::api::CallValue(std::to_string(*number));
  if (const auto* flag = std::get_if<bool>(&value))
    return vellox::api::CallValue(std::string(*flag ? "true" : "false"));
  return std::nullopt;
}

std::string single_text(const cli::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* number = std::get_if<long long>(&value)) return std::to_string(*number);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  if (std::holds_alternative<std::vector<std::string>>(value)) {
    throw std::logic_error("a one-value option holds a list of values");
  }
  // Any other alternative, such as the absent value, gives the empty text.
  return {};
}

json::Value logged_value(const cli::Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return json::Value(*text);
  if (const auto* number = std::get_if<long long>(&value)) return json::Value::integer(*number);
  if (const auto* flag = std::get_if<bool>(&value)) return json::Value(*flag);
  if (const auto* list = std::get_if<std::vector<std::string>>(&value)) {
    json::Value::Array items;
    items.reserve(list->size());
    for (const std::string& item : *list) items.emplace_back(item);
    return json::Value(std::move(items));
  }
  return json::Value(nullptr);
}

std::string logged_parameters(const json::Value::Object& parameters) {
  // The object is wrapped as one JSON value so that masking can walk nested values before repr
  // prints it.
  return json::repr(masking::masked(json::Value(parameters)));
}

void merge_parameter(vellox::api::CallArguments& into, std::string name, vellox::api::CallValue value) {
  // A linear search: the first entry with the name is replaced in place and keeps its position, so
  // the order of first appearance is kept.
  for (auto& [existing, existing_value] : into) {
    if (existing == name) {
      existing_value = std::move(value);
      return;
    }
  }
  into.emplace_back(std::move(name), std::move(value));
}

}  // namespace request
