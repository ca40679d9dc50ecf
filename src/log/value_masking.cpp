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

namespace {

// The text's repr with its URL passwords masked; a text without a URL is not copied.
void append_url_masked_repr(vellox::text::ChunkedOutput& out, std::string_view text) {
  if (text.find("://") == std::string_view::npos) {
    json::append_repr_text(out, text);
  } else {
    json::append_repr_text(out, masked_urls(text));
  }
}

}  // namespace

void append_masked_repr(vellox::text::ChunkedOutput& out, const json::Value& value, std::string_view holder) {
  switch (value.kind()) {
    case json::Value::Kind::Object: {
      out.push_back('{');
      bool first = true;
      for (const auto& [key, member] : value.as_object()) {
        if (!first) out.append(", ");
        first = false;
        json::append_repr_text(out, key);
        out.append(": ");
        if (is_credential_field(holder, key)) {
          json::append_repr_text(out, MASK);
        } else {
          append_masked_repr(out, member, key);
        }
      }
      out.push_back('}');
      return;
    }
    case json::Value::Kind::Array: {
      out.push_back('[');
      bool first = true;
      // The elements of a list stand under the list's own key.
      for (const json::Value& element : value.as_array()) {
        if (!first) out.append(", ");
        first = false;
        append_masked_repr(out, element, holder);
      }
      out.push_back(']');
      return;
    }
    case json::Value::Kind::String:
      append_url_masked_repr(out, value.as_string());
      return;
    default:
      json::append_repr(out, value);
  }
}

void append_masked_text_repr(vellox::text::ChunkedOutput& out, std::string_view text) {
  if (std::optional<json::Value> document = json_document(text)) {
    append_masked_repr(out, *document);
  } else {
    append_url_masked_repr(out, text);
  }
}

void append_masked_bytes_repr(vellox::text::ChunkedOutput& out, std::string_view bytes) {
  // Bytes that decode as a JSON document are logged as that document, masked like a text.
  if (std::optional<json::Value> document = json_document(bytes)) {
    append_masked_repr(out, *document);
  } else if (bytes.find("://") == std::string_view::npos) {
    json::append_repr_bytes(out, bytes);
  } else {
    json::append_repr_bytes(out, masked_urls(bytes));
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
