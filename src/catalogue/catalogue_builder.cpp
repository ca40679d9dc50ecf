// Building the command set: every operation of every service becomes a command.
#include <algorithm>
#include <optional>

#include "catalogue/catalogue_constants.h"
#include "log/log_file.h"
#include "run/api_cli_client.h"

namespace run {

namespace {

template <std::size_t N>
bool is_one_of(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

ApiCliClient::ApiCliClient() : _parsers_manager(std::make_unique<ParsersManager>()) {
  int service_counter = 1;
  int method_counter = 1;
  for (const auto& [service_name, service] : catalogue::DICT_API_SERVICES) {
    LOG_DEBUG("Inspecting API service: %s (#%d)", service_name, service_counter);
    const bool add_authentication = !is_one_of(catalogue::API_SERVICES_WITHOUT_AUTHENTICATION, service_name);
    for (const auto& [method_name, method] : api_mehtods_of_service(*service)) {
      LOG_DEBUG("Inspecting API method: %s (#%d)", method_name, method_counter);
      std::optional<std::string_view> docstring;
      if (!method->docstring.empty()) docstring = method->docstring;
      catalogue::ParsedDocstring parsed = catalogue::DocstringParser().parse(docstring);
      auto arguments = std::make_shared<catalogue::ArgumentsRecord>(prepare_arguments_for_parser(parsed.params));
      Invoker invoker = make_invoker(*service, *method, arguments);
      _parsers_manager->add_command(method_name, *arguments, std::move(parsed.summary), std::move(parsed.description),
                                    std::move(invoker), add_authentication);
      ++method_counter;
    }
    ++service_counter;
  }
}

std::vector<std::pair<std::string_view, const vellox::api::OperationDesc*>> ApiCliClient::api_mehtods_of_service(
    const vellox::api::ServiceDesc& api_service_cls) {
  std::vector<std::pair<std::string_view, const vellox::api::OperationDesc*>> methods;
  methods.reserve(api_service_cls.operations.size());
  for (const vellox::api::OperationDesc& operation : api_service_cls.operations) {
    if (!operation.name.ends_with(catalogue::FUNCTION_NAME_POSTFIX)) continue;
    if (is_one_of(catalogue::API_METHODS_WITH_KNOWN_BUGS, operation.name)) continue;
    methods.emplace_back(operation.name, &operation);
  }
  const auto by_name = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!std::is_sorted(methods.begin(), methods.end(), by_name)) {
    std::stable_sort(methods.begin(), methods.end(), by_name);
  }
  return methods;
}

catalogue::ArgumentsRecord ApiCliClient::prepare_arguments_for_parser(
    const std::vector<catalogue::ParamRecord>& params_list, const catalogue::ModelMap& models) {
  catalogue::ArgumentsRecord record;
  record.query_arguments.reserve(params_list.size());
  for (const catalogue::ParamRecord& param : params_list) {
    if (param.type == catalogue::PARAM_ASYNC) continue;
    if (is_one_of(catalogue::QUERY_PARAMS_TO_IGNORE, param.name)) continue;
    LOG_DEBUG("Prepare CLI argument for '%s'", param.name);
    if (record.model_parameter == nullptr) {
      if (const vellox::api::ModelDesc* model = models.find(param.type)) {
        record.model_parameter = std::make_unique<catalogue::ModelParameter>(param.name, *model, nullptr, models);
        continue;
      }
    }
    record.query_arguments.emplace_back(param.name, param.description, param.required);
  }

  if (!record.query_arguments.empty()) {
    LOG_DEBUG("Query arguments: %s", catalogue::to_string(record.query_arguments));
  } else {
    LOG_DEBUG("No query arguments were created");
  }
  if (record.model_parameter != nullptr) {
    record.body_arguments = record.model_parameter->to_arguments();
    LOG_DEBUG("Body arguments for '%s': %s", record.model_parameter->parameter_name(),
              catalogue::to_string(record.body_arguments));
  } else {
    LOG_DEBUG("No body arguments were created");
  }
  catalogue::sort_by_name(record.query_arguments);
  catalogue::sort_by_name(record.body_arguments);
  return record;
}

}  // namespace run
