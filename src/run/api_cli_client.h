#pragma once
// The program's client object: it owns the command-line frame with every command of the
// catalogue, runs the chosen command and ends the run with its outcome record.
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "generated/hand_written_runtime/descriptors.h"
#include "src/catalogue/arguments_record.h"
#include "src/catalogue/catalogue_builder.h"
#include "src/catalogue/catalogue_maps.h"
#include "src/catalogue/docstring_parser.h"
#include "src/request/outcome_record.h"
#include "src/run/command_invoker.h"
#include "src/run/parsers_manager.h"

namespace run {

class ApiCliClient {
 public:
  // Makes the frame and adds one command per operation of the catalogue: services in name
  // order, the operations of each in name order.
  ApiCliClient();

  // The operations of a service that become commands, in name order: names ending with
  // FUNCTION_NAME_POSTFIX that are not among API_METHODS_WITH_KNOWN_BUGS.
  static catalogue::OperationList api_mehtods_of_service(const vellox::api::ServiceDesc& api_service_cls);

  // The arguments record of an operation from its documented parameters: the first
  // parameter whose type names a model of `models` is the body, every other one that is
  // not skipped ("async" type, paging names) is a query argument.
  static catalogue::ArgumentsRecord prepare_arguments_for_parser(
      std::vector<catalogue::ParamRecord> params_list, const catalogue::ModelMap& models = catalogue::DICT_API_MODELS);

  // Parses the argument list, runs the chosen command and ends the process with its
  // outcome record; every failure on the way becomes a record of its kind.
  [[noreturn]] void invoke();

  // Writes the record to standard error (coloured when a colour is given and the switch
  // is on), logs it, and ends the process with the record's status.
  [[noreturn]] void output_and_exit(const outcome::OutcomeRecord& record, std::string_view color) const;

  // Whether the answer of `operation` is expected to be a file, given the media type asked for.
  bool is_attachment_expected_in_response(const vellox::api::OperationDesc& operation,
                                          std::string_view media_type) const;

  const ParsersManager& parsers_manager() const { return *_parsers_manager; }

  // Binds the invoker of one command: the service, the operation and its arguments record.
  Invoker make_invoker(const vellox::api::ServiceDesc& service, const vellox::api::OperationDesc& operation,
                       std::shared_ptr<const catalogue::ArgumentsRecord> arguments) const;

 private:
  std::unique_ptr<ParsersManager> _parsers_manager;
};

}  // namespace run
