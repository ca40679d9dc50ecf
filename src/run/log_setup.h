#pragma once
// The program's log set-up: the process-wide logger on the log file in the working directory.

namespace run {

// Opens the log file in the working directory and makes it the process-wide logger at INFO.
void init_logger();

}  // namespace run
