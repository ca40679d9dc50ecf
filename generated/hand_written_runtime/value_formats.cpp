#include "generated/hand_written_runtime/value_formats.h"

#include <cstddef>

namespace vellox::api {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The number written by `count` digits at `at`, or -1 when they are not all digits.
int digits_at(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (!is_digit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// hh:mm at `at`: hours 00-23, minutes 00-59.
bool is_clock(std::string_view text, std::size_t at) {
  const int hour = digits_at(text, at, 2);
  const int minute = digits_at(text, at + 3, 2);
  return text.size() >= at + 5 && text[at + 2] == ':' && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

bool is_atom_character(char c) {
  if (is_letter(c) || is_digit(c)) return true;
  for (char allowed : std::string_view("!#$%&'*+/=?^_`{|}~-")) {
    if (c == allowed) return true;
  }
  return false;
}

bool is_domain_label(std::string_view label) {
  if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
  for (char c : label) {
    if (!is_letter(c) && !is_digit(c) && c != '-') return false;
  }
  return true;
}

}  // namespace

bool is_full_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  const int year = digits_at(text, 0, 4);
  const int month = digits_at(text, 5, 2);
  const int day = digits_at(text, 8, 2);
  if (year < 0 || month < 1 || month > 12 || day < 1) return false;
  return day <= days_in_month(year, month);
}

bool is_date_time(std::string_view text) {
  if (text.size() < 20 || !is_full_date(text.substr(0, 10))) return false;
  if (text[10] != 'T' && text[10] != 't') return false;
  if (!is_clock(text, 11) || text[16] != ':') return false;
  const int second = digits_at(text, 17, 2);
  if (second < 0 || second > 60) return false;  // 60: a leap second
  std::size_t at = 19;
  if (at < text.size() && text[at] == '.') {
    const std::size_t start = ++at;
    while (at < text.size() && is_digit(text[at])) ++at;
    if (at == start) return false;
  }
  if (at >= text.size()) return false;
  const std::string_view offset = text.substr(at);
  if (offset == "Z" || offset == "z") return true;
  return offset.size() == 6 && (offset[0] == '+' || offset[0] == '-') && is_clock(offset, 1);
}

bool is_email_address(std::string_view text) {
  const std::size_t at = text.rfind('@');
  if (at == std::string_view::npos) return false;
  const std::string_view local = text.substr(0, at);
  const std::string_view domain = text.substr(at + 1);
  if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.') return false;
  char previous = '\0';
  for (char c : local) {
    if (c == '.' ? previous == '.' : !is_atom_character(c)) return false;
    previous = c;
  }
  if (domain.size() > 253) return false;
  std::size_t labels = 0;
  std::string_view rest = domain;
  while (true) {
    const std::size_t dot = rest.find('.');
    if (!is_domain_label(rest.substr(0, dot))) return false;
    ++labels;
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  return labels >= 2;
}

bool matches_format(std::string_view text, std::string_view format) {
  if (format == "date-time") return is_date_time(text);
  if (format == "date") return is_full_date(text);
  if (format == "email") return is_email_address(text);
  return true;
}

std::string_view format_description(std::string_view format) {
  if (format == "date-time") return "a date-time (YYYY-MM-DDThh:mm:ssZ or an offset such as +01:00)";
  if (format == "date") return "a date (YYYY-MM-DD)";
  if (format == "email") return "an e-mail address";
  return "of the expected format";
}

}  // namespace vellox::api
