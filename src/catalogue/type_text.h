#pragma once
// Reading a field's type text: "list[...]" or a single type (a model class name or a plain
// type).
#include <string_view>

namespace catalogue {

struct FieldType {
  std::string_view element_type;  // the whole text, or what stands inside "list[...]"
  bool is_list = false;
};

// A type text that begins with "list[" is a list of what stands between "list[" and the
// last "]" of its first line, so a list of lists is a list whose element type is itself a
// list text. A text that begins with "list[" without a "]" after it is a single value.
FieldType field_type_of(std::string_view type_text);

}  // namespace catalogue
