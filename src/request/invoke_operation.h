#pragma once
// Runs one command: configures the connection, builds the headers, maps the option values
// to the operation's parameters, sends the request and turns the answer into the outcome
// record.
#include "generated/hand_written_runtime/descriptors.h"
#include "src/catalogue/arguments_record.h"
#include "src/cli/parse_result.h"
#include "src/request/outcome_record.h"

namespace request {

// Raises every failure to its caller: vellox::InvalidValueError for a refused value (a
// model field, a parameter, a time-out, a header value, a body that is not UTF-8),
// vellox::api::ApiException for a non-2xx answer, std::exception for the rest (no
// connection, a time-out, an attachment that cannot be written).
outcome::OutcomeRecord invoke_operation(const vellox::api::ServiceDesc& service,
                                        const vellox::api::OperationDesc& operation,
                                        const catalogue::ArgumentsRecord& arguments,
                                        const cli::ParseResult& parse_result);

}  // namespace request
