/*
 * Creates the logger once, as a function-local static, and points the global logger at it.
 */
#include "src/run/log_setup.h"

#include <string>

#include "src/log/log_file.h"

namespace run {

void init_logger() {
  static logging::Logger logger{std::string(logging::DEFAULT_NAME_LOG_FILE)};
  logging::g_logger = &logger;
}

}  // namespace run
