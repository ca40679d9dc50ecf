#include "tools/option_choices.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "src/catalogue/catalogue_builder.h"
#include "src/catalogue/command_layout.h"
#include "src/catalogue/docstring_parser.h"
#include "src/catalogue/model_parameter.h"

namespace tools {

namespace {

bool has_argument(const std::vector<catalogue::Argument>& arguments, std::string_view name) {
  return std::any_of(arguments.begin(), arguments.end(),
                     [name](const catalogue::Argument& argument) { return argument.name() == name; });
}

std::vector<std::string> copied(std::span<const std::string_view> values) {
  return std::vector<std::string>(values.begin(), values.end());
}

// Options of one body model and of its nested models: a root field keeps its own name, a
// nested one is named after the field that holds its model, "__" and its own name.
void collect_body_choices(const catalogue::ModelParameter& node, const std::vector<catalogue::Argument>& arguments,
                          std::map<std::string, std::vector<std::string>>& out) {
  for (const vellox::api::FieldDesc& field : node.model_class().fields) {
    if (field.enum_values.empty() || field.value_type == vellox::api::ValueType::model) continue;
    std::string name =
        node.parent() == nullptr
            ? std::string(field.name)
            : node.parameter_name() + std::string(catalogue::ModelParameter::DELIMITER) + std::string(field.name);
    // Only what the command really offers: a field the expansion passed over has no option.
    if (has_argument(arguments, name)) out.emplace(std::move(name), copied(field.enum_values));
  }
  for (const auto& child : node.children()) collect_body_choices(*child, arguments, out);
}

}  // namespace

OptionChoices collect_option_choices() {
  OptionChoices choices;
  for (const auto& [service_name, service] : catalogue::DICT_API_SERVICES) {
    for (const auto& [method_name, method] : catalogue::api_mehtods_of_service(*service)) {
      std::optional<std::string_view> docstring;
      if (!method->docstring.empty()) docstring = method->docstring;
      catalogue::ParsedDocstring parsed = catalogue::DocstringParser().parse(docstring);
      const catalogue::ArgumentsRecord record = catalogue::prepare_arguments_for_parser(std::move(parsed.params));
      std::map<std::string, std::vector<std::string>> of_command;
      for (const vellox::api::ParamDesc& param : method->params) {
        if (!param.enum_values.empty() && has_argument(record.query_arguments, param.name)) {
          of_command.emplace(std::string(param.name), copied(param.enum_values));
        }
      }
      if (record.model_parameter != nullptr) {
        collect_body_choices(*record.model_parameter, record.body_arguments, of_command);
      }
      if (!of_command.empty()) choices.emplace(catalogue::command_name_of(method_name), std::move(of_command));
    }
  }
  return choices;
}

}  // namespace tools
