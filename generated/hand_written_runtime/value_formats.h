#pragma once
// The string formats of the schema that the client checks before it sends a value: the
// texts of RFC 3339 ("date-time", "date") and plain e-mail addresses ("email").
#include <string_view>

namespace vellox::api {

// "2027-01-31": a calendar date that exists (leap years counted).
bool is_full_date(std::string_view text);

// "2027-01-31T23:00:00Z", "2027-01-31t23:00:00.5+01:30": a full date, "T", a time with
// seconds and an optional fraction, and the offset "Z" or "+hh:mm" / "-hh:mm".
bool is_date_time(std::string_view text);

// "ops@example.com": a local part of the characters an address may hold without quoting,
// dots only between them, "@", and a domain of at least two labels (letters, digits and
// inner hyphens, at most 63 characters each).
bool is_email_address(std::string_view text);

// Whether `text` reads as the named format; true for every format not checked here.
bool matches_format(std::string_view text, std::string_view format);

// How a refusal names the format ("a date-time (YYYY-MM-DDThh:mm:ssZ)").
std::string_view format_description(std::string_view format);

}  // namespace vellox::api
