#pragma once
// Command-line options for running any command of the catalogue: values made from the
// schema's descriptors that the schema accepts, for every option a command requires.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generated/hand_written_runtime/descriptors.h"

namespace vellox::test {

// The command an operation gives: its name without "_with_http_info".
std::string command_of(const api::OperationDesc& operation);

// A scalar value the schema accepts: the first enum value; a number inside the bounds;
// a text of the format; otherwise "e2e-" and the name.
std::string scalar_text(std::string_view name, api::ValueType type, std::span<const std::string_view> enums,
                        std::string_view format, const api::ValueBounds& bounds);

// The words of a body option: one value, or for a list one element (a list of lists takes
// each element as a JSON array).
std::vector<std::string> field_words(const api::FieldDesc& field);

// The required body options of a model and of the models nested in it, named as the
// command line names them: a nested model's fields after the field that holds it and "__".
void required_body_options(const api::ModelDesc& model, const std::string& holder,
                           std::vector<std::pair<std::string, const api::FieldDesc*>>& out);

// The options a run of the operation needs: every path parameter with the value
// `path_value` gives it, every required query parameter but the paging ones, and every
// required body option, with values made from the schema.
std::vector<std::string> required_options(const api::OperationDesc& operation,
                                          const std::function<std::string(const api::ParamDesc&)>& path_value);

}  // namespace vellox::test
