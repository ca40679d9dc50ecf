/*
 * Checks text given for a parameter or model field against its type and rules, and turns it into a
 * canonical text or a JSON value. The first fault throws InvalidValueError through refuse.
 * canonical_scalar_text is the core: it normalizes by type, then applies the format, bounds and
 * enumeration checks. The comma-separated and JSON-scalar entry points build on it, and nested
 * lists go through check_json_element, which walks parsed arrays down to the expected depth.
 * ValuePlace carries the wording for messages and whether the value is a credential, which
 * shown_value then hides.
 */
#include "generated/hand_written_runtime/value_conversion.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "generated/hand_written_runtime/value_formats.h"
#include "src/common/failures.h"
#include "src/json/json.h"
#include "src/json/utf8.h"
#include "src/log/credential_names.h"

namespace vellox::api {
namespace {

// Every refusal passes through here, so each message names the place and never shows a
// credential's text.
[[noreturn]] void refuse(const ValuePlace& place, std::string_view text, std::string_view why) {
  throw vellox::InvalidValueError("Invalid value for " + place.text + ": " + shown_value(place, text) + " " +
                                  std::string(why));
}

// The word a nested model stands for: the last word of its schema name, which the
// generator builds from the holder's schema name and the field's name
// ("data_settings_notifications_update_webhook" stands for "webhook").
std::string_view holder_word(std::string_view schema_name) {
  const std::size_t underscore = schema_name.rfind('_');
  return underscore == std::string_view::npos ? schema_name : schema_name.substr(underscore + 1);
}

// Only ASCII whitespace counts as blank; any other byte, including a non-ASCII space, is kept.
std::string_view trim_ascii(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string lower_ascii(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

// Normalizes to an optional minus followed by digits without leading zeros: " +007 " gives "7",
// and "-000" gives "0" because a negative zero drops its sign. The digits stay text, so any length
// passes here.
std::string integer_text(std::string_view text, const ValuePlace& place) {
  const std::string_view original = text;
  text = trim_ascii(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) refuse(place, original, "is not an integer");
  for (char c : text) {
    if (c < '0' || c > '9') refuse(place, original, "is not an integer");
  }
  while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
  if (text == "0") negative = false;
  return (negative ? "-" : "") + std::string(text);
}

// A decimal number: sign, digits with an optional fraction, an optional exponent. No
// hexadecimal forms, infinities or NaN.
double number_value(std::string_view text, const ValuePlace& place) {
  const std::string_view original = text;
  text = trim_ascii(text);
  std::size_t i = 0;
  // Consumes digits from position i and advances it, so each call continues where the previous
  // part stopped; the count tells whether any digit was present.
  auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  // The mantissa needs a digit on at least one side of the point, so "5." and ".5" pass while "."
  // and "-" fail. An exponent needs digits of its own, so "1e" and "1e+" fail.
  bool valid = mantissa > 0;
  if (valid && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    valid = digits() > 0;
  }
  if (!valid || i != text.size()) refuse(place, original, "is not a number");
  // strtod needs a NUL-terminated copy. The grammar check above has already ensured the whole text
  // is consumed, so no end pointer is read. "1e999" passes the grammar but reads as infinity and
  // is refused as out of range.
  const std::string copy(text);
  errno = 0;
  const double value = std::strtod(copy.c_str(), nullptr);
  if (!std::isfinite(value)) refuse(place, original, "is out of range for a number");
  return value;
}

// Case and surrounding blanks are ignored: " YES " is true and "0" is false, while the message
// shows the text as given.
bool boolean_value(std::string_view text, const ValuePlace& place) {
  const std::string word = lower_ascii(trim_ascii(text));
  if (word == "true" || word == "1" || word == "yes") return true;
  if (word == "false" || word == "0" || word == "no") return false;
  refuse(place, text, "is not a boolean (true or false)");
}

void check_enum(std::string_view canonical, std::string_view given, std::span<const std::string_view> allowed,
                const ValuePlace& place) {
  // An empty list means the value is not an enumeration, so anything passes. The comparison uses
  // the canonical text, so a given "007" matches an allowed "7".
  if (allowed.empty()) return;
  for (std::string_view value : allowed) {
    if (value == canonical) return;
  }
  std::string list;
  for (std::string_view value : allowed) {
    if (!list.empty()) list += ", ";
    list += value;
  }
  refuse(place, given, "is not one of: " + list);
}

// A bound as a refusal shows it: the shortest text that reads back as the same number.
std::string bound_text(double bound) {
  // Shortest round-trip form, so 0.1 shows as "0.1" rather than a long expansion.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, bound);
  return std::string(buffer, result.ptr);
}

// `value` is the number the canonical text stands for; a text beyond the range of a
// double reads as an infinity and so lies outside any bound.
void check_bounds(double value, std::string_view given, const ValueBounds& bounds, const ValuePlace& place) {
  // Negated comparisons mean a value that compares false with everything is refused, not passed.
  if (bounds.has_minimum && !(value >= bounds.minimum)) {
    refuse(place, given, "is below the minimum " + bound_text(bounds.minimum));
  }
  if (bounds.has_maximum && !(value <= bounds.maximum)) {
    refuse(place, given, "is above the maximum " + bound_text(bounds.maximum));
  }
}

// Integer digits are read as a double only for bounds checking; a digit string beyond a double's
// range reads as infinity and so falls outside any bound.
double integer_magnitude(const std::string& digits) { return std::strtod(digits.c_str(), nullptr); }

void check_format(std::string_view text, std::string_view format, const ValuePlace& place) {
  if (matches_format(text, format)) return;
  refuse(place, text, "is not " + std::string(format_description(format)));
}

const char* type_word(ValueType type) {
  switch (type) {
    case ValueType::string:
      return "a text";
    case ValueType::integer:
      return "an integer";
    case ValueType::number:
      return "a number";
    case ValueType::boolean:
      return "a boolean";
    case ValueType::model:
      return "an object";
  }
  return "a value";
}

// Recurses through `depth` levels of arrays, and each leaf must already have the JSON kind of
// `type`: with depth 1 and integer, [1,2] passes but [[1]] and [1,"2"] are refused. Model leaves
// never match.
void check_json_element(const json::Value& element, ValueType type, int depth, const ValueRules& rules,
                        std::string_view word, const ValuePlace& place) {
  if (depth > 0) {
    if (!element.is_array()) refuse(place, word, "is not a JSON array of the expected depth");
    for (const json::Value& inner : element.as_array()) {
      check_json_element(inner, type, depth - 1, rules, word, place);
    }
    return;
  }
  bool matches = false;
  std::string canonical;
  switch (type) {
    case ValueType::string:
      matches = element.is_string();
      if (matches) canonical = element.as_string();
      break;
    case ValueType::integer:
      matches = element.is_integer();
      if (matches) canonical = element.integer_digits();
      break;
    case ValueType::number:
      // A number literal that the JSON layer reports as out of range counts as not a number.
      matches = element.is_number() && element.out_of_range_literal() == nullptr;
      break;
    case ValueType::boolean:
      matches = element.is_bool();
      if (matches) canonical = element.as_bool() ? "true" : "false";
      break;
    case ValueType::model:
      matches = false;
      break;
  }
  if (!matches) refuse(place, word, std::string("holds an element that is not ") + type_word(type));
  // Number leaves have no canonical text here, so only their bounds are checked.
  if (type != ValueType::number) check_enum(canonical, word, rules.enum_values, place);
  if (type == ValueType::integer) check_bounds(integer_magnitude(canonical), word, rules.bounds, place);
  if (type == ValueType::number) {
    // An integer literal is read from its digits rather than from as_double.
    const double value = element.is_integer() ? integer_magnitude(element.integer_digits()) : element.as_double();
    check_bounds(value, word, rules.bounds, place);
  }
  if (type == ValueType::string) check_format(canonical, rules.format, place);
}

}  // namespace

ValueRules rules_of(const FieldDesc& field) { return {field.enum_values, field.format, field.bounds}; }

ValueRules rules_of(const ParamDesc& param) { return {param.enum_values, param.format, param.bounds}; }

ValuePlace param_place(const ParamDesc& param) {
  return {"parameter '" + std::string(param.name) + "'", masking::is_credential_name(param.name)};
}

// Whether the value is hidden depends on the holder's word as well as the field name.
ValuePlace field_place(const ModelDesc& model, const FieldDesc& field) {
  return {"field '" + std::string(field.name) + "' of " + std::string(model.class_name),
          masking::is_credential_field(holder_word(model.schema_name), field.name)};
}

std::string shown_value(const ValuePlace& place, std::string_view text) {
  if (place.credential) return "the value";
  return "'" + std::string(text) + "'";
}

// Strings must be valid UTF-8 before the format check. Numbers are bounds-checked on their parsed
// value but kept as the trimmed text, so "1.50" stays "1.50". The enumeration check comes last, on
// the canonical form.
std::string canonical_scalar_text(std::string_view text, ValueType type, const ValueRules& rules,
                                  const ValuePlace& place) {
  std::string canonical;
  switch (type) {
    case ValueType::string:
      if (utf8::find_fault(text)) refuse(place, text, "is not valid UTF-8");
      canonical = std::string(text);
      check_format(canonical, rules.format, place);
      break;
    case ValueType::integer:
      canonical = integer_text(text, place);
      check_bounds(integer_magnitude(canonical), text, rules.bounds, place);
      break;
    case ValueType::number:
      check_bounds(number_value(text, place), text, rules.bounds, place);
      canonical = std::string(trim_ascii(text));
      break;
    case ValueType::boolean:
      canonical = boolean_value(text, place) ? "true" : "false";
      break;
    case ValueType::model:
      refuse(place, text, "is a text where a model is expected");
  }
  check_enum(canonical, text, rules.enum_values, place);
  return canonical;
}

// Each piece between commas is canonicalized on its own and the pieces are rejoined with bare
// commas: for integers, " 1, 02" gives "1,2". An empty text or a trailing comma yields an empty
// piece, which canonical_scalar_text judges by type.
std::string canonical_comma_separated_text(std::string_view text, ValueType type, const ValueRules& rules,
                                           const ValuePlace& place) {
  std::string joined;
  std::string_view rest = text;
  while (true) {
    const std::size_t comma = rest.find(',');
    joined += canonical_scalar_text(rest.substr(0, comma), type, rules, place);
    if (comma == std::string_view::npos) break;
    joined += ',';
    rest.remove_prefix(comma + 1);
  }
  return joined;
}

// The JSON value is built from the canonical text, so it holds the normalized form; a number is
// parsed again from its trimmed text.
json::Value scalar_to_json(std::string_view text, ValueType type, const ValueRules& rules, const ValuePlace& place) {
  std::string canonical = canonical_scalar_text(text, type, rules, place);
  switch (type) {
    case ValueType::integer:
      return json::Value::integer(std::move(canonical));
    case ValueType::number:
      return json::Value(number_value(canonical, place));
    case ValueType::boolean:
      return json::Value(canonical == "true");
    default:
      return json::Value(std::move(canonical));
  }
}

// The word must be a whole JSON document. A parse error becomes a refusal in this place's wording,
// and once every leaf has passed, the parsed value is returned as it is.
json::Value nested_list_word_to_json(std::string_view word, ValueType type, int depth, const ValueRules& rules,
                                     const ValuePlace& place) {
  if (type == ValueType::model) refuse(place, word, "cannot be given as text: the list holds models");
  json::Value value;
  try {
    value = json::parse(word);
  } catch (const json::ParseError&) {
    refuse(place, word, "is not a JSON array");
  }
  check_json_element(value, type, depth, rules, word, place);
  return value;
}

}  // namespace vellox::api
