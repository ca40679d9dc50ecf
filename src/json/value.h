#pragma once
// The JSON value: null, boolean, integer (kept as its decimal digits, any length),
// double, text (UTF-8; lone surrogates from \u escapes kept as their three-byte
// generalised UTF-8 form), array, and object (members in insertion order, keys unique).
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace json {

class Value {
 public:
  enum class Kind { Null, Bool, Integer, Double, String, Array, Object };
  using Array = std::vector<Value>;
  using Object = std::vector<std::pair<std::string, Value>>;

  Value();
  Value(std::nullptr_t);
  Value(bool b);
  Value(double d);
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) Value(T n) : data_(IntegerDigits{std::to_string(n)}) {}
  Value(std::string s);
  Value(std::string_view s);
  Value(const char* s);
  Value(Array a);
  Value(Object o);

  // An integer from its decimal digits, an optional "-" first; leading zeros are
  // dropped and "-0" becomes "0". Throws vellox::InvalidValueError for other text.
  static Value integer(std::string digits);
  static Value integer(long long n);
  // A number too large for a double (such as 1e400), kept as the text it was read
  // from so that it is written back unchanged instead of becoming infinity.
  static Value out_of_range_number(std::string literal);

  Kind kind() const;
  bool is_null() const { return kind() == Kind::Null; }
  bool is_bool() const { return kind() == Kind::Bool; }
  bool is_integer() const { return kind() == Kind::Integer; }
  bool is_double() const { return kind() == Kind::Double; }
  bool is_number() const { return is_integer() || is_double(); }
  bool is_string() const { return kind() == Kind::String; }
  bool is_array() const { return kind() == Kind::Array; }
  bool is_object() const { return kind() == Kind::Object; }

  // The accessors throw std::logic_error when the value is of another kind.
  bool as_bool() const;
  // An out-of-range number gives +/- infinity here.
  double as_double() const;
  const std::string& as_string() const;
  const std::string& integer_digits() const;
  const Array& as_array() const;
  const Object& as_object() const;
  Array& as_array();
  Object& as_object();

  // The text of an out-of-range number, or nullptr for every other value.
  const std::string* out_of_range_literal() const;

  // Object member by key, or nullptr (also when this is not an object).
  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  // Replaces the member's value in place when the key is present, else appends it.
  // Turns a null value into an empty object first.
  void set(std::string key, Value v);

  friend bool operator==(const Value& a, const Value& b);

 private:
  struct IntegerDigits {
    std::string digits;
    bool operator==(const IntegerDigits&) const = default;
  };
  struct OutOfRange {
    std::string literal;
    bool operator==(const OutOfRange&) const = default;
  };
  using Storage = std::variant<std::monostate, bool, IntegerDigits, double, std::string, Array, Object, OutOfRange>;
  Storage data_;
};

}  // namespace json
