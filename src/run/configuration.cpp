#include "run/configuration.h"

#include <algorithm>

#include "run/argument_list.h"
#include "run/colors.h"
#include "run/constants.h"

namespace run {

// Reading the file arrives with the INI reader; until then every run goes on without it.
ArgumentsConfiguration::ArgumentsConfiguration(std::string file_name) : _file_name(std::move(file_name)) {
  LOG_INFO("'%s' doesn't exist, continue...", _file_name);
}

void ArgumentsConfiguration::configure_logging(logging::Logger&) {}

void ArgumentsConfiguration::configure_defaults() {
  const std::vector<std::string>& arguments = argument_list();
  const bool color = std::any_of(arguments.begin(), arguments.end(), [](const std::string& item) {
    return item == generate_argument(ARG_COLOR_SHORT) || item == generate_argument(ARG_COLOR_LONG);
  });
  if (color) colors::g_enable_colors = true;
}

}  // namespace run
