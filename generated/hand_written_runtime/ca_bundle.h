#pragma once
// The trusted CA certificates that ship inside the program (PEM text).
#include <string_view>

namespace vellox::api::http {

std::string_view ca_bundle();

}  // namespace vellox::api::http
