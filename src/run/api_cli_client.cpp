// Building the command set.
#include "run/api_cli_client.h"

namespace run {

// The catalogue of commands is added here once the generated client is walked; the frame
// alone already answers help, usage errors and an empty command line.
ApiCliClient::ApiCliClient() : _parsers_manager(std::make_unique<ParsersManager>()) {}

}  // namespace run
