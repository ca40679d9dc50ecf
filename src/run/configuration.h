#pragma once
// Defaults from the optional configuration file in the working directory: the log level,
// and option values appended to the argument list as though typed.
#include <string>
#include <string_view>

#include "run/log_file.h"

namespace run {

inline constexpr std::string_view DEFAULT_NAME_CONFIGURATION_FILE = "vellox_api_client.cfg";

class ArgumentsConfiguration {
 public:
  explicit ArgumentsConfiguration(std::string file_name = std::string(DEFAULT_NAME_CONFIGURATION_FILE));
  void configure_logging(logging::Logger& logger);
  void configure_defaults();

 private:
  std::string _file_name;
};

}  // namespace run
