/*
 * Builds command-line words for a catalogue operation from its descriptors. command_of gives the
 * command name, and scalar_text picks one accepted value per scalar. field_words wraps that value
 * for list fields. required_body_options walks nested models and names body fields
 * "holder__field". required_options puts these together: parameters come in their declared order,
 * then body options.
 */
#include "tests/support/command_arguments.h"

#include <charconv>
#include <cmath>

namespace vellox::test {
namespace {

constexpr std::string_view kSuffix = "_with_http_info";

// `preferred` moved inside the bounds.
double within(double preferred, const api::ValueBounds& bounds) {
  // Clamping to the bounds: with a minimum of 5 the preferred 1 becomes 5; with a maximum of 0.5
  // it becomes 0.5.
  if (bounds.has_minimum && preferred < bounds.minimum) preferred = bounds.minimum;
  if (bounds.has_maximum && preferred > bounds.maximum) preferred = bounds.maximum;
  return preferred;
}

std::string number_text(double value) {
  char buffer[32];
  // std::to_chars writes the shortest text that round-trips, so 1.5 gives "1.5" and 2.0 gives "2";
  // 32 bytes hold any double.
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

}  // namespace

std::string command_of(const api::OperationDesc& operation) {
  const std::string name(operation.name);
  // Drops the last kSuffix.size() characters: "list_users_with_http_info" gives "list_users".
  return name.substr(0, name.size() - kSuffix.size());
}

std::string scalar_text(std::string_view name, api::ValueType type, std::span<const std::string_view> enums,
                        std::string_view format, const api::ValueBounds& bounds) {
  // An enum takes precedence over type, bounds and format.
  if (!enums.empty()) return std::string(enums.front());
  switch (type) {
    case api::ValueType::integer:
      // ceil lifts a fractional bound to a whole number: a minimum of 2.5 gives 2.5, then "3".
      return number_text(std::ceil(within(1, bounds)));
    case api::ValueType::number:
      return number_text(within(1.5, bounds));
    case api::ValueType::boolean:
      return "true";
    default:
      break;
  }
  if (format == "date-time") return "2027-01-31T23:00:00Z";
  if (format == "date") return "2027-01-31";
  if (format == "email") return "ops@example.com";
  if (format == "uri") return "https://hooks.example.com/vellox";
  if (format == "ipv4") return "10.0.0.5";
  if (format == "password") return "Demo-Passw0rd";
  // With no known format the value is "e2e-" and the name, for example "e2e-region".
  return "e2e-" + std::string(name);
}

std::vector<std::string> field_words(const api::FieldDesc& field) {
  const std::string scalar = scalar_text(field.name, field.value_type, field.enum_values, field.format, field.bounds);
  // List depth 0 or 1 gives a single word; a list of depth 1 takes one element as that word.
  if (field.list_depth <= 1) return {scalar};
  const bool quoted = field.value_type == api::ValueType::string;
  // Deeper lists give one JSON array: ["e2e-tag"] for strings, [3] for numbers.
  return {"[" + (quoted ? "\"" + scalar + "\"" : scalar) + "]"};
}

void required_body_options(const api::ModelDesc& model, const std::string& holder,
                           std::vector<std::pair<std::string, const api::FieldDesc*>>& out) {
  for (const api::FieldDesc& field : model.fields) {
    if (field.value_type == api::ValueType::model) {
      // A nested model that is not a list is expanded whether or not its field is required, and
      // lists of models are skipped. The holder passed down is only this field's name, so a leaf
      // two levels down is named "middle__leaf".
      if (field.list_depth == 0) required_body_options(*field.model, std::string(field.name), out);
      continue;
    }
    if (!field.required) continue;
    // For example, field "city" inside holder "address" becomes the option name "address__city".
    out.emplace_back(holder.empty() ? std::string(field.name) : holder + "__" + std::string(field.name), &field);
  }
}

std::vector<std::string> required_options(const api::OperationDesc& operation,
                                          const std::function<std::string(const api::ParamDesc&)>& path_value) {
  std::vector<std::string> options;
  for (const api::ParamDesc& param : operation.params) {
    if (param.location == api::ParamLocation::path) {
      options.push_back("--" + std::string(param.name));
      options.push_back(path_value(param));
    } else if (param.required && param.name != "page" && param.name != "page_size") {
      options.push_back("--" + std::string(param.name));
      options.push_back(scalar_text(param.name, param.value_type, param.enum_values, param.format, param.bounds));
    }
  }
  if (operation.body_model != nullptr) {
    std::vector<std::pair<std::string, const api::FieldDesc*>> required;
    required_body_options(*operation.body_model, "", required);
    for (const auto& [name, field] : required) {
      options.push_back("--" + name);
      for (std::string& word : field_words(*field)) options.push_back(std::move(word));
    }
  }
  return options;
}

}  // namespace vellox::test
