/*
 * Works out the answer-size limit. answer_limit parses the environment setting, or falls back to
 * half of the memory that physical_memory_bytes reads from sysconf. over_answer_limit words the
 * refusal.
 */
#include "generated/hand_written_runtime/answer_limit.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string_view>

namespace vellox::api::http {

std::size_t answer_limit(const char* setting, std::size_t physical_memory) {
  if (setting == nullptr) return default_answer_limit(physical_memory);
  const std::string_view digits(setting);
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  std::size_t limit = 0;
  bool beyond = false;
  // Any non-digit zeroes the result and clears the overflow mark, so "12k" throws below even after
  // digits that overflowed.
  for (char c : digits) {
    if (c < '0' || c > '9') {
      limit = 0;
      beyond = false;
      break;
    }
    const auto digit = static_cast<std::size_t>(c - '0');
    // limit*10+digit exceeds kMax exactly when limit > (kMax-digit)/10; once past that point,
    // later digits are still checked but no longer added.
    if (limit > (kMax - digit) / 10) beyond = true;
    if (!beyond) limit = limit * 10 + digit;
  }
  if (beyond) return kMax;
  // An empty setting leaves limit at 0, so it throws just as "0" does.
  if (limit == 0) {
    throw std::runtime_error(std::string(ANSWER_LIMIT_VARIABLE) +
                             " must be a positive whole number of bytes; the request was not sent");
  }
  return limit;
}

std::size_t default_answer_limit(std::size_t physical_memory) { return physical_memory / 2; }

std::size_t physical_memory_bytes() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page_size = ::sysconf(_SC_PAGESIZE);
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  // sysconf gives -1 when it cannot tell, and no bound is then the fallback.
  if (pages <= 0 || page_size <= 0) return kMax;
  const auto count = static_cast<std::size_t>(pages);
  const auto size = static_cast<std::size_t>(page_size);
  // The product is capped rather than allowed to wrap.
  return count > kMax / size ? kMax : count * size;
}

std::size_t answer_limit_from_environment() {
  return answer_limit(std::getenv(ANSWER_LIMIT_VARIABLE), physical_memory_bytes());
}

std::string over_answer_limit(const std::string& what, std::size_t limit) {
  return what + " " + ANSWER_LIMIT_VARIABLE + " (" + std::to_string(limit) + " bytes); the answer was refused";
}

}  // namespace vellox::api::http
