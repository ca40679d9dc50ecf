/*
 * Turns the fields of a body model into command-line options, and the values parsed for those
 * options back into a model. collect_arguments walks the fields in order. For each field holding a
 * single nested model it creates a child ModelParameter, stores it in children_ and lets it add
 * its own options. from_arguments later walks those stored children first. to_arguments must
 * therefore run before from_arguments, or nested fields are never rebuilt. A nested option is
 * named after the field that holds its model, then DELIMITER, then its own field name, and
 * from_arguments strips that prefix back off.
 */
#include "src/catalogue/model_parameter.h"

#include <algorithm>
#include <stdexcept>

#include "src/catalogue/docstring_parser.h"
#include "src/catalogue/type_text.h"
#include "src/log/log_file.h"

namespace catalogue {

namespace {

constexpr std::string_view NARGS_ZERO_OR_MORE = "*";

// Moves the text or list out of the parsed value, so the entry is left hollow. Any other
// alternative, such as a boolean or number, throws with the option name in the message.
vellox::api::ModelValue model_value_of(const std::string& option, cli::Value&& value) {
  if (auto* text = std::get_if<std::string>(&value)) return std::move(*text);
  if (auto* list = std::get_if<std::vector<std::string>>(&value)) return std::move(*list);
  throw std::invalid_argument("option '" + option + "' holds a value that is neither a text nor a list of texts");
}

}  // namespace

bool validate_has_required_properties(const vellox::api::ModelDesc& model) {
  if (model.declares_required) return true;
  LOG_WARNING("'%s' doesn't have 'REQUIRED_PROPERTIES'", model.class_name);
  return false;
}

ModelParameter::ModelParameter(std::string parameter_name, const vellox::api::ModelDesc& model_class,
                               const ModelParameter* parent, const ModelMap& models)
    : parameter_name_(std::move(parameter_name)), model_(&model_class), parent_(parent), models_(&models) {
  // Only the warning matters here; the result is ignored and construction goes on.
  validate_has_required_properties(model_class);
  // Without a declaration the span stays empty, so no field of this model counts as required.
  if (model_class.declares_required) required_properties_ = model_class.required;
}

std::vector<Argument> ModelParameter::to_arguments() {
  std::vector<Argument> arguments;
  // This reserves one slot per field of this model only; options from nested models may grow the
  // vector further.
  arguments.reserve(model_->fields.size());
  collect_arguments(arguments);
  return arguments;
}

void ModelParameter::collect_arguments(std::vector<Argument>& out) {
  const DocstringParser parser;
  for (const vellox::api::FieldDesc& field : model_->fields) {
    // element_type is looked up in models_. A hit means the field holds a model, possibly inside a
    // list.
    const FieldType type = field_type_of(field.swagger_type);
    if (const vellox::api::ModelDesc* nested = models_->find(type.element_type)) {
      // A list of models has no option form, so the field is skipped and yields no option at all.
      if (type.is_list) {
        LOG_WARNING("Got '%s' which is not supported", field.swagger_type);
        continue;
      }
      // The child shares models_ and is kept in children_ so from_arguments can reach it. Its
      // options are appended right here, at this field's place in the order.
      children_.push_back(std::make_unique<ModelParameter>(std::string(field.name), *nested, this, *models_));
      children_.back()->collect_arguments(out);
      continue;
    }
    const bool required =
        std::find(required_properties_.begin(), required_properties_.end(), field.name) != required_properties_.end();
    std::optional<std::string_view> docstring;
    // An empty setter docstring becomes nullopt, which gives an empty help text rather than a
    // parse of "".
    if (!field.setter_docstring.empty()) docstring = field.setter_docstring;
    std::string help = parser.parse(docstring).description;
    std::string name;
    // Root fields keep their bare name. A nested field named "region" under "target" becomes
    // "target__region".
    if (parent_ == nullptr) {
      name = field.name;
    } else {
      name.reserve(parameter_name_.size() + DELIMITER.size() + field.name.size());
      name.append(parameter_name_).append(DELIMITER).append(field.name);
    }
    std::optional<std::string> nargs;
    // List fields accept zero or more values, so they parse to a vector of texts.
    if (type.is_list) nargs.emplace(NARGS_ZERO_OR_MORE);
    out.emplace_back(std::move(name), std::move(help), required, std::move(nargs));
  }
}

std::optional<std::pair<std::string, vellox::api::Model>> ModelParameter::from_arguments(ArgumentValues& arguments,
                                                                                         bool is_child) const {
  vellox::api::ModelValues field_values;
  // Children run first, so their prefixed entries are gone before this model scans what is left. A
  // child returning nullopt adds no field.
  for (const auto& child : children_) {
    if (auto built = child->from_arguments(arguments, true)) {
      field_values.emplace_back(std::move(built->first), std::move(built->second));
    }
  }

  std::string prefix;
  prefix.reserve(parameter_name_.size() + DELIMITER.size());
  prefix.append(parameter_name_).append(DELIMITER);

  // Entries this model takes are moved into the field values and dropped; the others keep
  // their order for the enclosing model.
  const bool is_root = parent_ == nullptr;
  // Compacts in place: entries this model does not take are shifted down to index kept, keeping
  // their order. Entries it takes are consumed, and resize drops them afterwards.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    auto& entry = arguments[i];
    std::string_view key = entry.first;
    // A non-root model takes only keys with its own prefix. The root takes every remaining entry,
    // prefixed or not.
    if (!is_root && !key.starts_with(prefix)) {
      if (kept != i) arguments[kept] = std::move(entry);
      ++kept;
      continue;
    }
    if (!is_root) key.remove_prefix(prefix.size());
    // Options that were not given are consumed but add no field value.
    if (!std::holds_alternative<std::monostate>(entry.second)) {
      field_values.emplace_back(std::string(key), model_value_of(entry.first, std::move(entry.second)));
    }
  }
  arguments.resize(kept);

  // The root always returns a model, even with no field values, while an empty child returns
  // nullopt.
  if (is_child && field_values.empty()) return std::nullopt;
  return std::make_optional(std::pair<std::string, vellox::api::Model>(
      parameter_name_, vellox::api::Model(*model_, std::move(field_values))));
}

}  // namespace catalogue
