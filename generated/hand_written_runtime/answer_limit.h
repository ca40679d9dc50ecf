#pragma once
// How many bytes of an answer's body may be held in memory: VELLOX_MAX_ANSWER_BYTES when it
// is set, else half of the machine's physical memory.
#include <cstddef>
#include <string>

namespace vellox::api::http {

inline constexpr const char* ANSWER_LIMIT_VARIABLE = "VELLOX_MAX_ANSWER_BYTES";

// `setting`: the variable's value, nullptr when it is not set. A setting must be a positive
// whole number written in decimal digits alone; one beyond what memory can address means no
// bound. Throws std::runtime_error naming the variable (never repeating its value) for any
// other setting, an empty one included.
std::size_t answer_limit(const char* setting, std::size_t physical_memory);

// Half of the physical memory: the limit when the variable is not set.
std::size_t default_answer_limit(std::size_t physical_memory);

// The machine's physical memory in bytes; the largest size when the system cannot tell.
std::size_t physical_memory_bytes();

// The limit of this process, from its environment.
std::size_t answer_limit_from_environment();

// The text of a failure that names the variable and the limit, after `what`.
std::string over_answer_limit(const std::string& what, std::size_t limit);

}  // namespace vellox::api::http
