#pragma once
// The option names of the catalogue's commands that carry credentials.
#include <string>
#include <vector>

#include "src/catalogue/catalogue_maps.h"

namespace catalogue {

// Every option name some command defines (access_token, query parameters, body options
// named as the body expansion names them) that is a credential name, sorted, each once.
// Read from the generated tables alone: no docstring is parsed and nothing is logged.
std::vector<std::string> credential_option_names(const ServiceMap& services = DICT_API_SERVICES,
                                                 const ModelMap& models = DICT_API_MODELS);

}  // namespace catalogue
