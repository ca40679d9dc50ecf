// Binds the invoker of each command and answers whether a command's answer is a file.
#include <memory>
#include <utility>

#include "src/catalogue/arguments_record.h"
#include "src/request/attachment_response.h"
#include "src/request/invoke_operation.h"
#include "src/run/api_cli_client.h"

namespace run {

bool ApiCliClient::is_attachment_expected_in_response(const vellox::api::OperationDesc& operation,
                                                      std::string_view media_type) const {
  return request::is_attachment_expected_in_response(operation.name, media_type);
}

Invoker ApiCliClient::make_invoker(const vellox::api::ServiceDesc& service, const vellox::api::OperationDesc& operation,
                                   std::shared_ptr<const catalogue::ArgumentsRecord> arguments) const {
  // The descriptors are constant tables of the generated client and live as long as the
  // process; the arguments record is shared with the command that carries the invoker.
  return [service = &service, operation = &operation,
          arguments = std::move(arguments)](const cli::ParseResult& parse_result) -> outcome::OutcomeRecord {
    return request::invoke_operation(*service, *operation, *arguments, parse_result);
  };
}

}  // namespace run
