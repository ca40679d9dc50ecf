#pragma once
// What a command carries: the callable that runs it with the parse result and gives the
// outcome record.
#include <functional>

#include "src/cli/parser.h"
#include "src/request/outcome_record.h"

namespace run {

using Invoker = std::function<outcome::OutcomeRecord(const cli::ParseResult&)>;

}  // namespace run
