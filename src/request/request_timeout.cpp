/*
 * Reads the request time-out from an absent value, an integer or a text. Anything that is not a
 * positive finite number of seconds is refused with an InvalidValueError that quotes the value.
 */
#include "src/request/request_timeout.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "src/common/failures.h"
#include "src/request/header_text.h"

namespace request {

namespace {

[[noreturn]] void refuse(std::string_view shown) {
  throw vellox::InvalidValueError("Invalid value for --request_timeout: '" + std::string(shown) +
                                  "' is not a positive number of seconds");
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

double seconds_from_text(const std::string& text) {
  std::string_view digits = trimmed(text);
  // from_chars takes no leading '+', so one is dropped here: "+30" reads as 30, while "30s" stops
  // before the "s" and is refused.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  double seconds = 0;
  // from_chars reads plain decimal numbers only: no hexadecimal, no locale.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    // The message shows the text through header_text, so bytes that are not UTF-8 still give a
    // valid message.
    refuse(header_text(text));
  }
  return seconds;
}

}  // namespace

double request_timeout_seconds(const cli::Value& value) {
  double seconds = 0;
  std::string shown;
  if (std::holds_alternative<std::monostate>(value)) {
    return DEFAULT_REQUEST_TIMEOUT_SECONDS;
  } else if (const auto* number = std::get_if<long long>(&value)) {
    seconds = static_cast<double>(*number);
    shown = std::to_string(*number);
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    seconds = seconds_from_text(*text);
    shown = header_text(*text);
  } else {
    refuse("(not a single value)");
  }
  // Parsing alone lets "-5", "0", "inf" and "nan" through; this check refuses them for integers
  // and texts alike.
  if (!std::isfinite(seconds) || seconds <= 0) refuse(shown);
  return seconds;
}

}  // namespace request
