#pragma once
// The body model of one operation as a tree of nested models. Every plain field becomes a
// body option; a field holding a single nested model is expanded one level further down,
// its options named after that field, "__" and their own field names. The values given for
// those options are turned back into the model, nested models included.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generated/hand_written_runtime/model.h"
#include "src/catalogue/argument.h"
#include "src/catalogue/catalogue_maps.h"
#include "src/cli/option_settings.h"

namespace catalogue {

// Option name -> parsed value (std::monostate when the option was not given, std::string
// for one value, std::vector<std::string> for nargs "*"), in insertion order.
// from_arguments removes the entries it consumes.
using ArgumentValues = std::vector<std::pair<std::string, cli::Value>>;

class ModelParameter {
 public:
  static constexpr std::string_view DELIMITER = "__";

  // `models` is the map in which field types are looked up; a child uses its parent's.
  // Logs a warning when the model declares no required properties.
  ModelParameter(std::string parameter_name, const vellox::api::ModelDesc& model_class,
                 const ModelParameter* parent = nullptr, const ModelMap& models = DICT_API_MODELS);
  ModelParameter(const ModelParameter&) = delete;
  ModelParameter& operator=(const ModelParameter&) = delete;

  // The options of this model and of every nested model below it, in field order, each
  // nested model's options at the place of the field that holds it. Records the children:
  // call it once.
  std::vector<Argument> to_arguments();

  // Builds the model from the values of its options. The children take their own options
  // out of `arguments` first; the root then takes every entry left, so `arguments` is empty
  // when the root returns. Gives {parameter_name, model}, or nullopt for a child that
  // received no value. Throws vellox::InvalidValueError when the model refuses a value.
  std::optional<std::pair<std::string, vellox::api::Model>> from_arguments(ArgumentValues& arguments,
                                                                           bool is_child = false) const;

  const std::string& parameter_name() const { return parameter_name_; }
  const vellox::api::ModelDesc& model_class() const { return *model_; }
  const ModelParameter* parent() const { return parent_; }
  const std::vector<std::unique_ptr<ModelParameter>>& children() const { return children_; }
  std::span<const std::string_view> required_properties() const { return required_properties_; }

 private:
  void collect_arguments(std::vector<Argument>& out);

  std::string parameter_name_;
  const vellox::api::ModelDesc* model_;
  const ModelParameter* parent_;
  const ModelMap* models_;
  std::vector<std::unique_ptr<ModelParameter>> children_;
  std::span<const std::string_view> required_properties_;
};

// Whether the model declares its required properties; logs a warning naming the model
// when it does not.
bool validate_has_required_properties(const vellox::api::ModelDesc& model);

}  // namespace catalogue
