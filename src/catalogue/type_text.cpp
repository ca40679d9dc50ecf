/*
 * Splits a field's type text into an element type and a list mark. Only the first line is searched
 * for the last "]", so later lines never affect the split.
 */
#include "src/catalogue/type_text.h"

namespace catalogue {

FieldType field_type_of(std::string_view type_text) {
  constexpr std::string_view list_prefix = "list[";
  if (type_text.starts_with(list_prefix)) {
    const std::string_view line = type_text.substr(0, type_text.find('\n'));
    const std::size_t close = line.rfind(']');
    if (close != std::string_view::npos && close >= list_prefix.size()) {
      return {line.substr(list_prefix.size(), close - list_prefix.size()), true};
    }
  }
  return {type_text, false};
}

}  // namespace catalogue
