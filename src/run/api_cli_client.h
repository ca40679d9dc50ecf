#pragma once
// The program's client object: it owns the command-line frame with every command of the
// catalogue, runs the chosen command and ends the run with its outcome record.
#include <memory>
#include <string_view>

#include "generated/runtime/descriptors.h"
#include "run/invoker.h"
#include "run/outcome_record.h"
#include "run/parsers_manager.h"

namespace catalogue {
struct ArgumentsRecord;
}  // namespace catalogue

namespace run {

class ApiCliClient {
 public:
  // Makes the frame and adds one command per operation of the catalogue.
  ApiCliClient();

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
