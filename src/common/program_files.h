#pragma once
// The names of the program and of the files it keeps in the working directory. Defined
// once here, low enough that the log, the configuration reader and the attachment saver
// (which must never write over them) all share them.
#include <string_view>

namespace vellox {

inline constexpr std::string_view DEFAULT_NAME_APP = "vellox_api_client";
inline constexpr std::string_view DEFAULT_NAME_CONFIGURATION_FILE = "vellox_api_client.cfg";
inline constexpr std::string_view DEFAULT_NAME_LOG_FILE = "vellox_api_client.log";
// The log is rotated into DEFAULT_NAME_LOG_FILE ".1" to ".ROTATED_COPIES".
inline constexpr int ROTATED_COPIES = 20;

}  // namespace vellox
