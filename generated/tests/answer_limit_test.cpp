// The bound on an answer's body: from VELLOX_MAX_ANSWER_BYTES, else half of physical memory.
#include "generated/hand_written_runtime/answer_limit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vellox::api::http {
namespace {

constexpr std::size_t kGiB = std::size_t{1} << 30;

TEST(AnswerLimit, ReadsPositiveWholeNumbersAndDefaultsToHalfOfMemory) {
  EXPECT_EQ(answer_limit(nullptr, 16 * kGiB), 8 * kGiB);
  EXPECT_EQ(answer_limit("100000", 16 * kGiB), 100000u);
  EXPECT_EQ(answer_limit("1", 16 * kGiB), 1u);
  EXPECT_EQ(answer_limit("007", 16 * kGiB), 7u);
  EXPECT_EQ(answer_limit(std::to_string(SIZE_MAX).c_str(), 16 * kGiB), SIZE_MAX);
  // More than memory can address: no bound.
  EXPECT_EQ(answer_limit("18446744073709551616", 16 * kGiB), SIZE_MAX);
  EXPECT_EQ(answer_limit("99999999999999999999999999999999", 16 * kGiB), SIZE_MAX);
  EXPECT_GT(physical_memory_bytes(), 0u);
}

TEST(AnswerLimit, RefusesEveryOtherSettingWithoutRepeatingIt) {
  for (const char* setting :
       {"", "0", "00", "-1", "+1", "1.5", "1e6", "1_000", " 1", "1 ", "12abc", "0x10", "99999999999999999999999x"}) {
    SCOPED_TRACE(std::string("'") + setting + "'");
    try {
      answer_limit(setting, 16 * kGiB);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(),
                   "VELLOX_MAX_ANSWER_BYTES must be a positive whole number of bytes; the request was not sent");
    }
  }
}

}  // namespace
}  // namespace vellox::api::http
