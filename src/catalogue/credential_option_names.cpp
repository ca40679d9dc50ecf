#include "src/catalogue/credential_option_names.h"

#include <algorithm>

#include "src/catalogue/model_parameter.h"
#include "src/catalogue/type_text.h"
#include "src/log/credential_names.h"

namespace catalogue {

namespace {

constexpr std::string_view ACCESS_TOKEN = "access_token";

void add_if_credential(std::vector<std::string>& names, std::string_view prefix, std::string_view field) {
  std::string name;
  if (prefix.empty()) {
    name = field;
  } else {
    name.reserve(prefix.size() + ModelParameter::DELIMITER.size() + field.size());
    name.append(prefix).append(ModelParameter::DELIMITER).append(field);
  }
  if (masking::is_credential_name(name)) names.push_back(std::move(name));
}

// The body options of `model` as the expansion names them: a root field by its name, a
// field of a nested model by the name of the field holding that model, "__" and its own
// name; a list of models gives none.
void add_body_options(std::vector<std::string>& names, const vellox::api::ModelDesc& model, std::string_view prefix,
                      const ModelMap& models) {
  for (const vellox::api::FieldDesc& field : model.fields) {
    const FieldType type = field_type_of(field.swagger_type);
    if (const vellox::api::ModelDesc* nested = models.find(type.element_type)) {
      if (!type.is_list) add_body_options(names, *nested, field.name, models);
      continue;
    }
    add_if_credential(names, prefix, field.name);
  }
}

}  // namespace

std::vector<std::string> credential_option_names(const ServiceMap& services, const ModelMap& models) {
  std::vector<std::string> names{std::string(ACCESS_TOKEN)};
  for (const auto& [service_name, service] : services) {
    for (const vellox::api::OperationDesc& operation : service->operations) {
      for (const vellox::api::ParamDesc& param : operation.params) add_if_credential(names, {}, param.name);
      if (operation.body_model != nullptr) add_body_options(names, *operation.body_model, {}, models);
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace catalogue
