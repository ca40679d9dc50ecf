#include "src/catalogue/credential_option_names.h"

#include <algorithm>

#include "src/catalogue/model_parameter.h"
#include "src/catalogue/type_text.h"
#include "src/log/credential_names.h"

namespace catalogue {

namespace {

constexpr std::string_view ACCESS_TOKEN = "access_token";

// Collects the option names that are credentials; `joined_` is the one buffer in which
// the name of every nested field is put together, since most of them are not credentials.
class CredentialCollector {
 public:
  explicit CredentialCollector(const ModelMap& models) : models_(models) {}

  void add_if_credential(std::string_view prefix, std::string_view field) {
    if (prefix.empty()) {
      if (masking::is_credential_name(field)) names.emplace_back(field);
      return;
    }
    joined_.assign(prefix).append(ModelParameter::DELIMITER).append(field);
    if (masking::is_credential_name(joined_)) names.push_back(joined_);
  }

  // The body options of `model` as the expansion names them: a root field by its name, a
  // field of a nested model by the name of the field holding that model, "__" and its own
  // name; a list of models gives none.
  void add_body_options(const vellox::api::ModelDesc& model, std::string_view prefix) {
    for (const vellox::api::FieldDesc& field : model.fields) {
      const FieldType type = field_type_of(field.swagger_type);
      if (const vellox::api::ModelDesc* nested = models_.find(type.element_type)) {
        if (!type.is_list) add_body_options(*nested, field.name);
        continue;
      }
      add_if_credential(prefix, field.name);
    }
  }

  std::vector<std::string> names{std::string(ACCESS_TOKEN)};

 private:
  const ModelMap& models_;
  std::string joined_;
};

}  // namespace

std::vector<std::string> credential_option_names(const ServiceMap& services, const ModelMap& models) {
  CredentialCollector collector(models);
  for (const auto& [service_name, service] : services) {
    for (const vellox::api::OperationDesc& operation : service->operations) {
      for (const vellox::api::ParamDesc& param : operation.params) collector.add_if_credential({}, param.name);
      if (operation.body_model != nullptr) collector.add_body_options(*operation.body_model, {});
    }
  }
  std::vector<std::string>& names = collector.names;
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return std::move(names);
}

}  // namespace catalogue
