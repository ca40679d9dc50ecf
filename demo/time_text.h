#pragma once
// Timestamps as the API writes them ("2026-03-01T09:30:00Z") and the relative forms of
// the seed data ("@now", "@now-26h", "@now+7d").
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace vellox::demo {

// UTC, second precision, with a trailing "Z".
std::string iso_timestamp(std::time_t when);

// "YYYY-MM-DD" of the UTC day.
std::string iso_date(std::time_t when);

// Resolves "@now", "@now+N<unit>" or "@now-N<unit>" (unit s, m, h or d) against `now`;
// nothing for any other text.
std::optional<std::string> resolve_relative_time(std::string_view text, std::time_t now);

// Whether the text is a date-time ("YYYY-MM-DDTHH:MM[:SS[.fff]]" with "Z" or a
// "+HH:MM"/"-HH:MM" offset) or a date ("YYYY-MM-DD").
bool is_date_time(std::string_view text);
bool is_date(std::string_view text);

}  // namespace vellox::demo
