#pragma once
// The process exit status that ends a run with an outcome record.

namespace run {

// The exit status for a record whose status the system keeps only the low eight bits of.
inline constexpr int EXIT_STATUS_LOW_BITS_ZERO = 1;

// The record's status, handed to the system as it is, except a status whose low eight
// bits are 0 (256, 512, 768, or 0): the system would report it as 0, the status of
// success, so the run ends with EXIT_STATUS_LOW_BITS_ZERO instead.
int exit_status_for(int record_status);

}  // namespace run
