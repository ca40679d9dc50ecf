#pragma once
// The request time-out of the command line: the number 60 when not given, else the text
// typed (or taken from the configuration file), turned into seconds.
#include "src/cli/option_settings.h"

namespace request {

inline constexpr double DEFAULT_REQUEST_TIMEOUT_SECONDS = 60;

// Seconds, fractions allowed. A text must be a decimal number (blanks around it and an
// exponent allowed); anything that is not a positive finite number of seconds raises
// vellox::InvalidValueError naming the value.
double request_timeout_seconds(const cli::Value& value);

}  // namespace request
