/*
 * Formats time_t values as UTC text, checks date and date-time texts by fixed character positions,
 * and turns the "@now" forms into timestamps. The checks run in layers: is_date and is_date_time
 * both start with valid_date_prefix, and is_date_time then reads the clock part, optional seconds
 * and fraction, and the zone.
 */
#include "demo/time_text.h"

#include <cctype>
#include <charconv>

namespace vellox::demo {
namespace {

// False when the run would pass the end of the text, so callers can test positions before they
// know the length.
bool digits_at(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return false;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Callers run digits_at over the same range first, so the parse always sees only digits.
int number_at(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  std::from_chars(text.data() + at, text.data() + at + count, value);
  return value;
}

// Only the ranges of month and day are checked: the day may be 31 in any month, so "2026-02-31"
// passes.
bool valid_date_prefix(std::string_view text) {
  // digits_at guards its own range, so the size test can come after it without reading past the
  // end.
  if (!digits_at(text, 0, 4) || text.size() < 10 || text[4] != '-' || !digits_at(text, 5, 2) || text[7] != '-' ||
      !digits_at(text, 8, 2)) {
    return false;
  }
  const int month = number_at(text, 5, 2);
  const int day = number_at(text, 8, 2);
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

}  // namespace

std::string iso_timestamp(std::time_t when) {
  std::tm parts{};
  gmtime_r(&when, &parts);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return buffer;
}

std::string iso_date(std::time_t when) {
  std::tm parts{};
  gmtime_r(&when, &parts);
  char buffer[16];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &parts);
  return buffer;
}

// Worked example for "@now-26h": after the prefix is removed, "-26h" remains, the amount is 26,
// the unit is 3600, and 93600 seconds are taken from now.
std::optional<std::string> resolve_relative_time(std::string_view text, std::time_t now) {
  constexpr std::string_view kNow = "@now";
  if (text.substr(0, kNow.size()) != kNow) return std::nullopt;
  text.remove_prefix(kNow.size());
  if (text.empty()) return iso_timestamp(now);
  const char sign = text.front();
  // The shortest offset has a sign, one digit and a unit, so fewer than three characters are
  // refused.
  if ((sign != '+' && sign != '-') || text.size() < 3) return std::nullopt;
  long long amount = 0;
  // The number is read between the sign and the unit letter; end must land on the unit, so "+7xd"
  // is refused.
  const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size() - 1, amount);
  if (error != std::errc{} || end != text.data() + text.size() - 1) return std::nullopt;
  long long unit = 0;
  switch (text.back()) {
    case 's':
      unit = 1;
      break;
    case 'm':
      unit = 60;
      break;
    case 'h':
      unit = 3600;
      break;
    case 'd':
      unit = 86400;
      break;
    default:
      return std::nullopt;
  }
  const long long offset = amount * unit;
  return iso_timestamp(sign == '+' ? now + offset : now - offset);
}

bool is_date(std::string_view text) { return text.size() == 10 && valid_date_prefix(text); }

// Seconds are optional, a fraction is allowed only after seconds, and the zone must be "Z", "z" or
// "+HH:MM"/"-HH:MM". A missing zone leaves zone empty and fails.
bool is_date_time(std::string_view text) {
  if (!valid_date_prefix(text) || text.size() < 16 || (text[10] != 'T' && text[10] != 't')) return false;
  if (!digits_at(text, 11, 2) || text[13] != ':' || !digits_at(text, 14, 2)) return false;
  if (number_at(text, 11, 2) > 23 || number_at(text, 14, 2) > 59) return false;
  std::size_t at = 16;
  if (at < text.size() && text[at] == ':') {
    // 60 is accepted for the seconds, one more than for the minutes.
    if (!digits_at(text, at + 1, 2) || number_at(text, at + 1, 2) > 60) return false;
    at += 3;
    if (at < text.size() && text[at] == '.') {
      ++at;
      const std::size_t start = at;
      while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
      // A dot with no digits after it, as in "09:30:00.Z", is refused.
      if (at == start) return false;
    }
  }
  const std::string_view zone = text.substr(at);
  if (zone == "Z" || zone == "z") return true;
  return zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && digits_at(zone, 1, 2) && zone[3] == ':' &&
         digits_at(zone, 4, 2);
}

}  // namespace vellox::demo
