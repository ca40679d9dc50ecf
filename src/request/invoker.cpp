// The invoker of a command: runs its operation against the server.
#include <stdexcept>

#include "run/api_cli_client.h"

namespace run {

bool ApiCliClient::is_attachment_expected_in_response(const vellox::api::OperationDesc&, std::string_view) const {
  throw std::logic_error("attachment handling is not built yet");
}

Invoker ApiCliClient::make_invoker(const vellox::api::ServiceDesc&, const vellox::api::OperationDesc&,
                                   std::shared_ptr<const catalogue::ArgumentsRecord>) const {
  return [](const cli::ParseResult&) -> outcome::OutcomeRecord {
    throw std::runtime_error("running commands is not built yet");
  };
}

}  // namespace run
