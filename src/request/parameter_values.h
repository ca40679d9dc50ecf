#pragma once
// Turns parse-result values into the named parameters of an operation call and into the
// text of the DEBUG lines that show them.
#include <optional>
#include <string>
#include <string_view>

#include "generated/hand_written_runtime/service.h"
#include "src/cli/option_settings.h"
#include "src/json/value.h"

namespace request {

// The value as a call parameter: a text, or a list of texts; nothing for an absent value.
std::optional<vellox::api::CallValue> call_value(const cli::Value& value);

// The value of a one-value option as text ("" when absent; a number in decimal). A
// list is a programming error (std::logic_error).
std::string single_text(const cli::Value& value);

// The value as shown in a log line (absent as null).
json::Value logged_value(const cli::Value& value);

// A map of parameters as one log line: every name with its value, credential values
// masked at any depth.
std::string logged_parameters(const json::Value::Object& parameters);

// Adds or replaces the parameter of that name (a later map replaces an earlier entry).
void merge_parameter(vellox::api::CallArguments& into, std::string name, vellox::api::CallValue value);

}  // namespace request
