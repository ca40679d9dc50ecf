/*
 * Maps a record's status to the process exit status, so that a failure never reads as success.
 */
#include "src/run/exit_status.h"

namespace run {

int exit_status_for(int record_status) {
  return (record_status & 0xFF) == 0 ? EXIT_STATUS_LOW_BITS_ZERO : record_status;
}

}  // namespace run
