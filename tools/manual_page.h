#pragma once
// The manual page vellox_api_client(1): synopsis, description, the main options, the fixed
// sections (outcome record, exit status, configuration, log, environment, files) and every
// command with its options grouped as in its help screen.
#include <string>

#include "tools/command_reference.h"

namespace tools {

// `version` is the program's release, shown in the page's footer.
std::string manual_page(const CommandReference& reference, const std::string& version);

}  // namespace tools
