#pragma once
// Asks the Python reference script for its answers to a batch of inputs.
#include <string>
#include <vector>

namespace json_test {

// Runs json_oracle.py in the given mode over items; gives one answer per item.
std::vector<std::string> ask_python(const std::string& mode, const std::vector<std::string>& items);

}  // namespace json_test
