/*
 * Builds the command-line token for an option name.
 */
#include "src/catalogue/option_token.h"

namespace catalogue {

std::string generate_argument(std::string_view name) {
  // For example, "h" gives "-h" and "host" gives "--host".
  std::string token(name.size() == 1 ? "-" : "--");
  token += name;
  return token;
}

}  // namespace catalogue
