/*
 * Checks JSON bodies against model descriptors, and query or path texts against parameter
 * descriptors, collecting FieldErrors named by their place. It also renders errors as a JSON reply
 * body. A body goes check_model, then check_value per member, recursing through nested models and
 * list levels so that places read like "retention.daily" or "items[2]". Body checks keep going
 * after a fault, so one reply can list many fields. Query and path texts go through scalar_fault,
 * which tests type, bounds, enum and format in that order and stops at the first fault.
 */
#include "demo/schema_checks.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "demo/model_fields.h"
#include "demo/query_values.h"
#include "demo/time_text.h"

namespace vellox::demo {
namespace {

using api::ValueType;

// Place "retention" and field "daily" give "retention.daily"; at the top level the field stands
// alone.
std::string join_child(const std::string& parent, std::string_view field) {
  return parent.empty() ? std::string(field) : parent + "." + std::string(field);
}

std::string allowed_list(std::span<const std::string_view> values) {
  std::string out;
  for (std::string_view value : values) {
    if (!out.empty()) out += ", ";
    out += value;
  }
  return out;
}

const char* type_name(ValueType type) {
  switch (type) {
    case ValueType::string:
      return "a string";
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

// An empty allowed list means no enum, so every value passes.
bool in_enum(std::string_view value, std::span<const std::string_view> allowed) {
  if (allowed.empty()) return true;
  for (std::string_view candidate : allowed) {
    if (candidate == value) return true;
  }
  return false;
}

// A text of the given format that does not read as one; nothing to say for other formats.
std::string format_fault(std::string_view text, std::string_view format) {
  // Empty texts are never format-checked, and an email only needs an '@'.
  if (format == "date-time" && !text.empty() && !is_date_time(text)) {
    return "Datetime has wrong format. Use \"YYYY-MM-DDThh:mm[:ss]Z\".";
  }
  if (format == "date" && !text.empty() && !is_date(text)) return "Date has wrong format. Use \"YYYY-MM-DD\".";
  if (format == "email" && !text.empty() && text.find('@') == std::string_view::npos) {
    return "Enter a valid email address.";
  }
  return {};
}

// std::to_chars without a precision gives the shortest text that reads back exactly: 10.0 prints
// "10" and 0.5 prints "0.5".
std::string bound_word(double bound) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, bound).ptr);
}

// A number outside the schema's minimum or maximum.
std::string bounds_fault(double value, const api::ValueBounds& bounds) {
  // The negated comparisons make NaN fail any bound that is set, since every comparison with NaN
  // is false.
  if (bounds.has_minimum && !(value >= bounds.minimum)) {
    return "Ensure this value is greater than or equal to " + bound_word(bounds.minimum) + ".";
  }
  if (bounds.has_maximum && !(value <= bounds.maximum)) {
    return "Ensure this value is less than or equal to " + bound_word(bounds.maximum) + ".";
  }
  return {};
}

void check_model(const json::Value& value, const api::ModelDesc& model, const std::string& place,
                 std::vector<FieldError>& errors);

void check_value(const json::Value& value, const api::FieldDesc& field, int depth, const std::string& place,
                 std::vector<FieldError>& errors) {
  // Null is refused for every field before its type is looked at.
  if (value.is_null()) {
    errors.push_back({place, "This field may not be null."});
    return;
  }
  // depth counts the list levels still to unwrap. With list_depth 2 the field expects a list of
  // lists, and the scalar at place "tags[1][0]" is checked with depth 0.
  if (depth > 0) {
    if (!value.is_array()) {
      errors.push_back({place, "Expected a list of items but got a value of another type."});
      return;
    }
    const auto& items = value.as_array();
    for (std::size_t i = 0; i < items.size(); ++i) {
      check_value(items[i], field, depth - 1, place + "[" + std::to_string(i) + "]", errors);
    }
    return;
  }
  bool matches = false;
  switch (field.value_type) {
    case ValueType::string:
      matches = value.is_string();
      break;
    case ValueType::integer:
      matches = value.is_integer();
      break;
    case ValueType::number:
      matches = value.is_number();
      break;
    case ValueType::boolean:
      matches = value.is_bool();
      break;
    case ValueType::model:
      matches = value.is_object();
      break;
  }
  if (!matches) {
    errors.push_back({place, std::string("Expected ") + type_name(field.value_type) + "."});
    return;
  }
  // A model-typed value stops after its recursive check; bounds, enum and format apply only to
  // scalars.
  if (field.value_type == ValueType::model) {
    check_model(value, *field.model, place, errors);
    return;
  }
  if (value.is_number()) {
    // Integers are converted from their digit text by strtod and compared as doubles, like other
    // numbers.
    const double number = value.is_integer() ? std::strtod(value.integer_digits().c_str(), nullptr) : value.as_double();
    if (std::string fault = bounds_fault(number, field.bounds); !fault.empty()) {
      errors.push_back({place, fault});
    }
  }
  if (value.is_string()) {
    if (!in_enum(value.as_string(), field.enum_values)) {
      errors.push_back({place, "\"" + value.as_string() + "\" is not a valid choice; choose one of: " +
                                   allowed_list(field.enum_values) + "."});
      // An enum miss returns early, skipping the format check for that value.
      return;
    }
    if (std::string fault = format_fault(value.as_string(), field.format); !fault.empty()) {
      errors.push_back({place, fault});
    }
  }
}

void check_model(const json::Value& value, const api::ModelDesc& model, const std::string& place,
                 std::vector<FieldError>& errors) {
  if (!value.is_object()) {
    // An empty place is the top of the body, reported as "body".
    errors.push_back({place.empty() ? "body" : place, "Expected a JSON object."});
    return;
  }
  // An unknown member is reported and not checked further; the others are each checked.
  for (const auto& [key, member] : value.as_object()) {
    const api::FieldDesc* field = model_field(&model, key);
    if (field == nullptr) {
      errors.push_back({join_child(place, key), "Unknown field."});
      continue;
    }
    check_value(member, *field, field->list_depth, join_child(place, key), errors);
  }
  // Required fields are tested by presence only; a present null is left to check_value.
  for (std::string_view required : model.required) {
    if (value.find(required) == nullptr) errors.push_back({join_child(place, required), "This field is required."});
  }
}

// An optional sign then at least one digit: "-12" passes, while "+" and "1.0" fail.
bool is_integer_text(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// strtod must consume the whole text: "1.5" passes and "1.5x" fails. strtod also takes forms such
// as "1e3" or "inf".
bool is_number_text(const std::string& text) {
  if (text.empty()) return false;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

std::string scalar_fault(const std::string& text, const api::ParamDesc& param) {
  const ValueType type = param.value_type;
  const std::span<const std::string_view> allowed = param.enum_values;
  switch (type) {
    case ValueType::integer:
      if (!is_integer_text(text)) return "A valid integer is required.";
      // Bounds compare the text's value as a double.
      if (std::string fault = bounds_fault(std::strtod(text.c_str(), nullptr), param.bounds); !fault.empty()) {
        return fault;
      }
      break;
    case ValueType::number:
      if (!is_number_text(text)) return "A valid number is required.";
      if (std::string fault = bounds_fault(std::strtod(text.c_str(), nullptr), param.bounds); !fault.empty()) {
        return fault;
      }
      break;
    case ValueType::boolean:
      // Only these six spellings count as a boolean.
      if (text != "true" && text != "false" && text != "True" && text != "False" && text != "1" && text != "0") {
        return "Must be true or false.";
      }
      break;
    // Strings get no type test, only the enum and format checks below.
    default:
      break;
  }
  if (!in_enum(text, allowed)) {
    return "\"" + text + "\" is not a valid choice; choose one of: " + allowed_list(allowed) + ".";
  }
  return format_fault(text, param.format);
}

}  // namespace

std::vector<FieldError> check_body(const json::Value& body, const api::ModelDesc& model) {
  std::vector<FieldError> errors;
  check_model(body, model, "", errors);
  return errors;
}

std::vector<FieldError> check_query(const QueryValues& query, const api::OperationDesc& operation) {
  std::vector<FieldError> errors;
  for (const api::ParamDesc& param : operation.params) {
    if (param.location != api::ParamLocation::query) continue;
    const auto given = query.find(std::string(param.name));
    if (given == query.end()) {
      if (param.required) errors.push_back({std::string(param.name), "This parameter is required."});
      continue;
    }
    // A single-valued parameter given twice is refused without its values being checked.
    if (!param.is_list && given->second.size() > 1) {
      errors.push_back({std::string(param.name), "Only one value is allowed."});
      continue;
    }
    std::vector<std::string> items;
    for (const std::string& text : given->second) {
      // Comma-separated texts are split by comma_items, and the pieces of all given values are
      // checked as one list.
      if (param.comma_separated) {
        for (std::string& item : comma_items(text)) items.push_back(std::move(item));
      } else {
        items.push_back(text);
      }
    }
    for (const std::string& text : items) {
      if (std::string fault = scalar_fault(text, param); !fault.empty()) {
        errors.push_back({std::string(param.name), fault});
        // Only the first bad item is reported for each parameter.
        break;
      }
    }
  }
  return errors;
}

// An empty vector means the value passes; a fault becomes one error named by the parameter.
std::vector<FieldError> check_path_value(const std::string& text, const api::ParamDesc& param) {
  std::string fault = scalar_fault(text, param);
  if (fault.empty()) return {};
  return {{std::string(param.name), fault}};
}

// Produces {"detail": ..., "errors": [{"field": ..., "message": ...}, ...]}, leaving out "errors"
// when the list is empty.
json::Value error_body(const std::string& detail, const std::vector<FieldError>& errors) {
  json::Value::Array list;
  for (const FieldError& error : errors) {
    list.push_back(
        json::Value(json::Value::Object{{"field", json::Value(error.field)}, {"message", json::Value(error.message)}}));
  }
  json::Value::Object body{{"detail", json::Value(detail)}};
  if (!list.empty()) body.emplace_back("errors", json::Value(std::move(list)));
  return json::Value(std::move(body));
}

}  // namespace vellox::demo
