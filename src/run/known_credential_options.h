#pragma once
// The option names of the catalogue that carry credentials, so that an abbreviation of one
// on the command line is masked in the log like the full name.
#include <string>
#include <vector>

namespace run {

const std::vector<std::string>& known_credential_options();

}  // namespace run
