#include "src/run/exit_status.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

// What a caller sees: the low eight bits of the exit status.
int seen_by_caller(int exit_status) { return exit_status & 0xFF; }

TEST(ExitStatus, KeepsTheStatusButNeverReachesTheCallerAsZero) {
  const std::pair<int, int> cases[] = {
      {200, 200}, {204, 204}, {404, 404 & 0xFF}, {500, 500 & 0xFF}, {515, 3}, {256, 1}, {512, 1},
      {768, 1},   {0, 1},     {-256, 1},
  };
  for (const auto& [status, seen] : cases) {
    EXPECT_EQ(seen_by_caller(run::exit_status_for(status)), seen) << status;
  }
  // A record never reads as the exit status of success, 0.
  for (int status = -1024; status <= 2048; ++status) {
    EXPECT_NE(seen_by_caller(run::exit_status_for(status)), 0) << status;
  }
}

}  // namespace
