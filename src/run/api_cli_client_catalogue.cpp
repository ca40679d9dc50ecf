// Building the command set: every operation of every service becomes a command.
#include <optional>

#include "src/catalogue/catalogue_builder.h"
#include "src/log/log_file.h"
#include "src/run/api_cli_client.h"

namespace run {

// The counters only number the debug log lines, starting at 1; the method counter runs on across
// services instead of restarting for each one.
ApiCliClient::ApiCliClient() : _parsers_manager(std::make_unique<ParsersManager>()) {
  int service_counter = 1;
  int method_counter = 1;
  for (const auto& [service_name, service] : catalogue::DICT_API_SERVICES) {
    LOG_DEBUG("Inspecting API service: %s (#%d)", service_name, service_counter);
    // Whether a command takes authentication options is decided once per service and applies to
    // each of its operations.
    const bool add_authentication = catalogue::requires_authentication(service_name);
    for (const auto& [method_name, method] : api_mehtods_of_service(*service)) {
      LOG_DEBUG("Inspecting API method: %s (#%d)", method_name, method_counter);
      std::optional<std::string_view> docstring;
      // An empty docstring is passed as no docstring at all, not as an empty text.
      if (!method->docstring.empty()) docstring = method->docstring;
      catalogue::ParsedDocstring parsed = catalogue::DocstringParser().parse(docstring);
      // The record is shared because the invoker keeps it while add_command receives the same
      // record by reference.
      auto arguments =
          std::make_shared<catalogue::ArgumentsRecord>(prepare_arguments_for_parser(std::move(parsed.params)));
      // The invoker is made before the parsed summary and description are moved into the new
      // command.
      Invoker invoker = make_invoker(*service, *method, arguments);
      _parsers_manager->add_command(method_name, *arguments, std::move(parsed.summary), std::move(parsed.description),
                                    std::move(invoker), add_authentication);
      ++method_counter;
    }
    ++service_counter;
  }
}

// Forwards to the catalogue's free function so that the list can be reached through the client
// class.
catalogue::OperationList ApiCliClient::api_mehtods_of_service(const vellox::api::ServiceDesc& api_service_cls) {
  return catalogue::api_mehtods_of_service(api_service_cls);
}

// Forwards to the catalogue's free function; by default the body type is looked up among all API
// models.
catalogue::ArgumentsRecord ApiCliClient::prepare_arguments_for_parser(std::vector<catalogue::ParamRecord> params_list,
                                                                      const catalogue::ModelMap& models) {
  return catalogue::prepare_arguments_for_parser(std::move(params_list), models);
}

}  // namespace run
