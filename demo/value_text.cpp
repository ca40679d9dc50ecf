/*
 * Maps one stored JSON value to the text that is compared and shown, checking its kind in turn;
 * any kind not listed falls through to the empty text.
 */
#include "demo/value_text.h"

namespace vellox::demo {

std::string text_of(const json::Value* value) {
  if (value == nullptr || value->is_null()) return {};
  if (value->is_string()) return value->as_string();
  if (value->is_integer()) return value->integer_digits();
  if (value->is_bool()) return value->as_bool() ? "true" : "false";
  if (value->is_double()) {
    // std::to_string writes six decimals, so 23.7 becomes "23.700000" and then "23.7", and 5.0
    // loses its point too, giving "5".
    std::string text = std::to_string(value->as_double());
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  }
  return {};
}

}  // namespace vellox::demo
