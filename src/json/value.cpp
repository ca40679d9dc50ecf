/*
 * Implements json::Value over one variant whose alternative index decides the kind. Integers are
 * stored as normalised decimal text, so equal integers compare equal whatever their source. Typed
 * accessors return references into the variant or throw std::logic_error, and the out-of-range
 * alternative reports itself as a double. Objects are searched linearly by key, and set keeps keys
 * unique by replacing in place.
 */
#include "src/json/value.h"

#include <limits>
#include <stdexcept>

#include "src/common/failures.h"

namespace json {

namespace {

// Declared noreturn so that each accessor can end on this call without a return statement.
[[noreturn]] void wrong_kind(const char* wanted) { throw std::logic_error(std::string("JSON value is not ") + wanted); }

// Strips leading zeros so that equal integers have equal digits, as Python's int does.
std::string normalise_digits(std::string_view text) {
  // Only a leading '-' counts as a sign, so a '+' stays in the digits and fails the check below.
  const bool negative = text.substr(0, 1) == "-";
  const std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    throw vellox::InvalidValueError("invalid integer literal: '" + std::string(text) + "'");
  }
  const std::size_t nonzero = digits.find_first_not_of('0');
  // All zeros collapse to "0", signed or not. For "-000" the digits "000" hold no nonzero, giving
  // "0". For "-0012" the result keeps "-" and "12".
  if (nonzero == std::string_view::npos) return "0";
  std::string result = negative ? "-" : "";
  result.append(digits.substr(nonzero));
  return result;
}

}  // namespace

Value::Value() = default;
Value::Value(std::nullptr_t) {}
Value::Value(bool b) : data_(b) {}
Value::Value(double d) : data_(d) {}
Value::Value(std::string s) : data_(std::move(s)) {}
Value::Value(std::string_view s) : data_(std::string(s)) {}
Value::Value(const char* s) : data_(std::string(s)) {}
Value::Value(Array a) : data_(std::move(a)) {}
Value::Value(Object o) : data_(std::move(o)) {}

Value Value::integer(std::string digits) {
  Value v;
  v.data_ = IntegerDigits{normalise_digits(digits)};
  return v;
}

Value Value::integer(long long n) {
  Value v;
  // std::to_string already gives canonical digits, so no normalising is needed here.
  v.data_ = IntegerDigits{std::to_string(n)};
  return v;
}

Value Value::out_of_range_number(std::string literal) {
  Value v;
  v.data_ = OutOfRange{std::move(literal)};
  return v;
}

Value::Kind Value::kind() const {
  // The cases follow the Storage alternative order. Index 7, the out-of-range literal, falls to
  // default and reports as a double.
  switch (data_.index()) {
    case 0:
      return Kind::Null;
    case 1:
      return Kind::Bool;
    case 2:
      return Kind::Integer;
    case 3:
      return Kind::Double;
    case 4:
      return Kind::String;
    case 5:
      return Kind::Array;
    case 6:
      return Kind::Object;
    default:
      return Kind::Double;
  }
}

bool Value::as_bool() const {
  if (const bool* b = std::get_if<bool>(&data_)) return *b;
  wrong_kind("a boolean");
}

double Value::as_double() const {
  if (const double* d = std::get_if<double>(&data_)) return *d;
  if (const OutOfRange* o = std::get_if<OutOfRange>(&data_)) {
    // Only the sign of the literal is read: "-1e400" gives negative infinity, and anything else
    // gives positive infinity.
    bool negative = !o->literal.empty() && o->literal[0] == '-';
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  wrong_kind("a double");
}

const std::string& Value::as_string() const {
  if (const std::string* s = std::get_if<std::string>(&data_)) return *s;
  wrong_kind("a string");
}

const std::string& Value::integer_digits() const {
  if (const IntegerDigits* i = std::get_if<IntegerDigits>(&data_)) return i->digits;
  wrong_kind("an integer");
}

const Value::Array& Value::as_array() const {
  if (const Array* a = std::get_if<Array>(&data_)) return *a;
  wrong_kind("an array");
}

const Value::Object& Value::as_object() const {
  if (const Object* o = std::get_if<Object>(&data_)) return *o;
  wrong_kind("an object");
}

Value::Array& Value::as_array() {
  if (Array* a = std::get_if<Array>(&data_)) return *a;
  wrong_kind("an array");
}

Value::Object& Value::as_object() {
  if (Object* o = std::get_if<Object>(&data_)) return *o;
  wrong_kind("an object");
}

const std::string* Value::out_of_range_literal() const {
  if (const OutOfRange* o = std::get_if<OutOfRange>(&data_)) return &o->literal;
  return nullptr;
}

const Value* Value::find(std::string_view key) const {
  const Object* o = std::get_if<Object>(&data_);
  if (o == nullptr) return nullptr;
  for (const auto& member : *o) {
    if (member.first == key) return &member.second;
  }
  return nullptr;
}

// Reuses the const overload. The object is reached through a non-const this, so the pointer it
// returns may be written through.
Value* Value::find(std::string_view key) { return const_cast<Value*>(static_cast<const Value&>(*this).find(key)); }

void Value::set(std::string key, Value v) {
  // A null value becomes an empty object. Any other kind that is not an object makes as_object
  // throw std::logic_error.
  if (is_null()) data_ = Object{};
  Object& members = as_object();
  for (auto& member : members) {
    if (member.first == key) {
      member.second = std::move(v);
      return;
    }
  }
  members.emplace_back(std::move(key), std::move(v));
}

// Variant equality compares the index, then the contents. Integers compare by normalised digits,
// doubles by ==, and containers element by element in order, so objects with the same members in
// another order differ.
bool operator==(const Value& a, const Value& b) { return a.data_ == b.data_; }

}  // namespace json
