/*
 * Builds the docstring texts of the generated client from the checked API model. swagger_type
 * names a value type, turning model schema names into class names through the Api's models, and
 * the two docstring builders assemble multi-line texts around it. Line breaks inside schema texts
 * are folded so each text stays on its own line, and long lines end with a noqa marker.
 */
#include "codegen/docstrings.h"

#include "codegen/naming.h"

namespace vellox::codegen {
namespace {

// Added to the summary, description and setter parameter lines, which may exceed the line length
// limit.
constexpr const char* kNoqa = "  # noqa: E501";

// Line breaks inside a text become "<br/>", which the parser turns back into line
// breaks; a raw line feed would end the line the parser reads.
std::string one_line(const std::string& text) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A CR LF pair counts once: "a\r\nb" becomes "a<br/>b", as do "a\nb" and "a\rb".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n' || text[i] == '\r') {
      result += "<br/>";
    } else {
      result += text[i];
    }
  }
  return result;
}

std::string summary_line(const std::string& text) {
  std::string result;
  // Each CR and LF becomes a space, so "a\r\nb" becomes "a  b" with two spaces.
  for (char c : text) result += (c == '\n' || c == '\r') ? ' ' : c;
  return result;
}

std::string class_name_of(const Api& api, const std::string& schema_name) {
  for (const Model& model : api.models) {
    if (model.schema_name == schema_name) return model.class_name;
  }
  // A name with no model falls back to its camel case, "data_x" giving "DataX".
  return camel_case(schema_name);
}

}  // namespace

std::string swagger_type(const Api& api, const TypeRef& type) {
  std::string inner;
  switch (type.kind) {
    case ValueKind::string:
      inner = "str";
      break;
    case ValueKind::integer:
      inner = "int";
      break;
    case ValueKind::number:
      inner = "float";
      break;
    case ValueKind::boolean:
      inner = "bool";
      break;
    case ValueKind::model:
      inner = class_name_of(api, type.model_name);
      break;
  }
  // Each list level wraps once: an integer of depth 2 gives "list[list[int]]".
  for (int depth = 0; depth < type.list_depth; ++depth) inner = "list[" + inner + "]";
  return inner;
}

std::string operation_docstring(const Api& api, const Operation& operation) {
  const std::string name = operation_name(operation.operation_id);
  std::string text;
  text += summary_line(operation.summary) + kNoqa + "\n";
  text += "\n";
  text += one_line(operation.description) + kNoqa + "\n";
  text += "This method makes a synchronous HTTP request by default. It sends one request\n";
  text += "and returns the raw answer, the HTTP status and the answer headers:\n";
  text += ">>> data, status, headers = api." + name + "(...)\n";
  text += "\n";
  text += ":param async bool\n";
  for (const Param& param : operation.params) {
    std::string description = one_line(param.description);
    // An empty description gives "(required)" alone; "The id" gives "The id (required)".
    if (param.required) description += description.empty() ? "(required)" : " (required)";
    // A comma-separated query list was read as its item's scalar type, so it is named here as that
    // scalar.
    text += ":param " + swagger_type(api, param.type) + " " + param.name;
    if (!description.empty()) text += ": " + description;
    text += "\n";
  }
  if (!operation.body_model.empty()) {
    text += ":param " + class_name_of(api, operation.body_model) + " body:";
    if (operation.body_required) text += " (required)";
    text += "\n";
  }
  // The last line has no trailing line feed; an operation with no answer model returns "None".
  text += ":return: " +
          (operation.response_model.empty() ? std::string("None") : class_name_of(api, operation.response_model));
  return text;
}

std::string setter_docstring(const Api& api, const Model& model, const Field& field) {
  // The text is also empty when the schema gave an empty description, since has_description is
  // then false.
  if (!field.has_description) return {};
  const std::string& name = field.name;
  const std::string& owner = model.class_name;
  std::string text;
  text += "Sets the " + name + " of this " + owner + ".\n";
  text += "\n";
  text += one_line(field.description) + kNoqa + "\n";
  text += "\n";
  text += ":param " + name + ": The " + name + " of this " + owner + "." + kNoqa + "\n";
  text += ":type: " + swagger_type(api, field.type);
  return text;
}

}  // namespace vellox::codegen
