#include "run/known_credential_options.h"

namespace run {

const std::vector<std::string>& known_credential_options() {
  static const std::vector<std::string> names{"access_token"};
  return names;
}

}  // namespace run
