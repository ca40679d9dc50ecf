/*
 * Builds the catalogue's credential option names once, on the first call, and shares that vector
 * afterwards.
 */
#include "run/known_credential_options.h"

#include "catalogue/credential_option_names.h"

namespace run {

const std::vector<std::string>& known_credential_options() {
  static const std::vector<std::string> names = catalogue::credential_option_names();
  return names;
}

}  // namespace run
