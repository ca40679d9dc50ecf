#pragma once
// The fixed sections of the manual page, in roff: the outcome record, the exit status, the
// configuration file, the log file and its masking, the environment and the files.
#include <string>

namespace tools {

std::string manual_fixed_sections();

}  // namespace tools
