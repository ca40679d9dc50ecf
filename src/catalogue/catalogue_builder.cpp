// The pieces of the catalogue walk: a service's operations, whether its commands take
// authentication, and the arguments record of one operation.
#include "src/catalogue/catalogue_builder.h"

#include <algorithm>

#include "src/catalogue/catalogue_constants.h"
#include "src/log/log_file.h"

namespace catalogue {

namespace {

// Works for arrays of any size, including the empty API_METHODS_WITH_KNOWN_BUGS, where find
// returns end and no name matches.
template <std::size_t N>
bool is_one_of(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

bool requires_authentication(std::string_view service_name) {
  return !is_one_of(API_SERVICES_WITHOUT_AUTHENTICATION, service_name);
}

OperationList api_mehtods_of_service(const vellox::api::ServiceDesc& api_service_cls) {
  OperationList methods;
  methods.reserve(api_service_cls.operations.size());
  for (const vellox::api::OperationDesc& operation : api_service_cls.operations) {
    if (!operation.name.ends_with(FUNCTION_NAME_POSTFIX)) continue;
    if (is_one_of(API_METHODS_WITH_KNOWN_BUGS, operation.name)) continue;
    // The string_view and the pointer both refer into api_service_cls.operations, so the list is
    // usable only while that service description lives.
    methods.emplace_back(operation.name, &operation);
  }
  const auto by_name = [](const auto& a, const auto& b) { return a.first < b.first; };
  // Sorting runs only when the table order is not already by name; stable_sort keeps equal names
  // in table order.
  if (!std::is_sorted(methods.begin(), methods.end(), by_name)) {
    std::stable_sort(methods.begin(), methods.end(), by_name);
  }
  return methods;
}

ArgumentsRecord prepare_arguments_for_parser(std::vector<ParamRecord> params_list, const ModelMap& models) {
  ArgumentsRecord record;
  record.query_arguments.reserve(params_list.size());
  for (ParamRecord& param : params_list) {
    if (param.type == PARAM_ASYNC) continue;
    if (is_one_of(QUERY_PARAMS_TO_IGNORE, param.name)) continue;
    LOG_DEBUG("Prepare CLI argument for '%s'", param.name);
    // Only the first model-typed parameter becomes the body. A later one whose type also names a
    // model falls through and becomes a plain query argument.
    if (record.model_parameter == nullptr) {
      if (const vellox::api::ModelDesc* model = models.find(param.type)) {
        record.model_parameter = std::make_unique<ModelParameter>(std::move(param.name), *model, nullptr, models);
        // param.name has been moved into the model parameter, so skipping the query path here
        // keeps it from being read again.
        continue;
      }
    }
    record.query_arguments.emplace_back(std::move(param.name), std::move(param.description), param.required);
  }

  if (!record.query_arguments.empty()) {
    // The logging happens before sort_by_name runs, so these lines list the arguments in docstring
    // order.
    LOG_DEBUG("Query arguments: %s", to_string(record.query_arguments));
  } else {
    LOG_DEBUG("No query arguments were created");
  }
  if (record.model_parameter != nullptr) {
    // Body options come from expanding the body model, not from the documented parameters.
    record.body_arguments = record.model_parameter->to_arguments();
    LOG_DEBUG("Body arguments for '%s': %s", record.model_parameter->parameter_name(),
              to_string(record.body_arguments));
  } else {
    LOG_DEBUG("No body arguments were created");
  }
  sort_by_name(record.query_arguments);
  sort_by_name(record.body_arguments);
  return record;
}

}  // namespace catalogue
