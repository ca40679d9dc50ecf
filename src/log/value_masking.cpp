#include "src/log/value_masking.h"

#include "src/json/reader.h"
#include "src/json/repr.h"
#include "src/json/utf8.h"
#include "src/log/credential_names.h"
#include "src/log/url_masking.h"

namespace masking {

json::Value masked(const json::Value& value, std::string_view holder) {
  switch (value.kind()) {
    case json::Value::Kind::Object: {
      json::Value::Object out;
      out.reserve(value.as_object().size());
      for (const auto& [key, member] : value.as_object()) {
        out.emplace_back(key, is_credential_field(holder, key) ? json::Value(std::string(MASK)) : masked(member, key));
      }
      return json::Value(std::move(out));
    }
    case json::Value::Kind::Array: {
      json::Value::Array out;
      out.reserve(value.as_array().size());
      // The elements of a list stand under the list's own key.
      for (const json::Value& element : value.as_array()) out.push_back(masked(element, holder));
      return json::Value(std::move(out));
    }
    case json::Value::Kind::String:
      return json::Value(masked_urls(value.as_string()));
    default:
      return value;
  }
}

std::optional<json::Value> json_document(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || (text[first] != '{' && text[first] != '[')) return std::nullopt;
  if (utf8::find_fault(text)) return std::nullopt;
  try {
    return json::parse(text);
  } catch (const json::ParseError&) {
    return std::nullopt;
  }
}

json::Value masked_text(std::string_view text) {
  if (std::optional<json::Value> document = json_document(text)) return masked(*document);
  return json::Value(masked_urls(text));
}

std::string masked_text_line(std::string_view text) {
  if (std::optional<json::Value> document = json_document(text)) return json::repr(masked(*document));
  return masked_urls(text);
}

}  // namespace masking
