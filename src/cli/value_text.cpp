/*
 * Turns command-line values into the text shown in messages. display_value tests the variant's
 * alternatives in turn. Texts are quoted through the shared repr quoting, which quote_list applies
 * to each list item and describe_value applies to a lone text.
 */
#include "src/cli/value_text.h"

#include "src/text/repr.h"

namespace cli {

std::string quote_text(std::string_view utf8) { return vellox::text::repr(utf8); }

std::string display_value(const Value& value) {
  if (std::holds_alternative<std::monostate>(value)) return "None";
  if (const bool* flag = std::get_if<bool>(&value)) return *flag ? "True" : "False";
  if (const long long* number = std::get_if<long long>(&value)) return std::to_string(*number);
  if (const std::string* text = std::get_if<std::string>(&value)) return *text;
  // Reached only when the value holds none of the four alternatives tested above, so a list's
  // items are always quoted, even in the plain form.
  return quote_list(std::get<std::vector<std::string>>(value));
}

std::string quote_list(const std::vector<std::string>& items) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += quote_text(items[i]);
  }
  out += "]";
  return out;
}

std::string describe_value(const Value& value) {
  // Differs from display_value only for a text; every other value renders identically.
  if (const std::string* text = std::get_if<std::string>(&value)) return quote_text(*text);
  return display_value(value);
}

}  // namespace cli
