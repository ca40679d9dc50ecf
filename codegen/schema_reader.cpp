/*
 * Parses the OpenAPI text and turns it into the Api model, refusing with SchemaError any form the
 * client cannot express; each error carries a dotted place such as "paths./x.get.tags". The Reader
 * reads the tag list first, then every model name and model, then the paths, because operations
 * are checked against the listed tags and every $ref against the collected model names. Operations
 * are grouped by tag into services, each group sorted, and the finished Api is checked for
 * clashing command options and repeated command names before it is returned.
 */
#include "codegen/schema_reader.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>

#include "codegen/naming.h"
#include "codegen/option_check.h"
#include "codegen/schema_error.h"
#include "src/json/json.h"

namespace vellox::codegen {
namespace {

// Only references into the schema's own components resolve: "#/components/schemas/policy" names
// the model "policy".
constexpr std::string_view kSchemaRefPrefix = "#/components/schemas/";
constexpr std::string_view kJson = "application/json";
// Marks a model that is generated without its list of required fields.
constexpr std::string_view kUndeclaredRequired = "x-undeclared-required";

// Keywords that would make a schema more than the plain typed values, lists and named
// models the client knows.
constexpr std::string_view kUnsupportedKeywords[] = {"allOf",
                                                     "oneOf",
                                                     "anyOf",
                                                     "not",
                                                     "additionalProperties",
                                                     "properties",
                                                     "patternProperties",
                                                     "exclusiveMinimum",
                                                     "exclusiveMaximum"};

std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Returns its argument, so a check and a use fit in one expression.
const json::Value& object_at(const json::Value& value, const std::string& place) {
  if (!value.is_object()) throw SchemaError(place, "an object is expected");
  return value;
}

const json::Value* optional_member(const json::Value& object, std::string_view key) { return object.find(key); }

// A missing key throws with the object's place, for example "info: the member 'title' is missing".
const json::Value& member(const json::Value& object, std::string_view key, const std::string& place) {
  const json::Value* value = object.find(key);
  if (value == nullptr) throw SchemaError(place, "the member " + quoted(key) + " is missing");
  return *value;
}

// A wrong type reports the key's own place, "info" and "title" giving "info.title".
const std::string& text_member(const json::Value& object, std::string_view key, const std::string& place) {
  const json::Value& value = member(object, key, place);
  if (!value.is_string()) throw SchemaError(place + "." + std::string(key), "a text is expected");
  return value.as_string();
}

// An absent key and an empty text both give an empty string.
std::string optional_text(const json::Value& object, std::string_view key, const std::string& place) {
  const json::Value* value = object.find(key);
  if (value == nullptr) return {};
  if (!value->is_string()) throw SchemaError(place + "." + std::string(key), "a text is expected");
  return value->as_string();
}

// An absent flag reads as false; a present non-boolean throws.
bool optional_bool(const json::Value& object, std::string_view key, const std::string& place) {
  const json::Value* value = object.find(key);
  if (value == nullptr) return false;
  if (!value->is_bool()) throw SchemaError(place + "." + std::string(key), "true or false is expected");
  return value->as_bool();
}

// Absent "enum" gives no values, but a present one must be a non-empty list. Integers keep their
// written digits, booleans become "true" or "false", and any other item is refused.
std::vector<std::string> enum_values(const json::Value& schema, const std::string& place) {
  std::vector<std::string> values;
  const json::Value* list = schema.find("enum");
  if (list == nullptr) return values;
  if (!list->is_array() || list->as_array().empty()) throw SchemaError(place + ".enum", "a non-empty list is expected");
  for (const json::Value& item : list->as_array()) {
    if (item.is_string()) {
      values.push_back(item.as_string());
    } else if (item.is_integer()) {
      values.push_back(item.integer_digits());
    } else if (item.is_bool()) {
      values.push_back(item.as_bool() ? "true" : "false");
    } else {
      throw SchemaError(place + ".enum", "only texts, integers and booleans can be enum values");
    }
  }
  return values;
}

std::optional<double> optional_bound(const json::Value& schema, std::string_view key, const std::string& place) {
  const json::Value* value = schema.find(key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_number()) throw SchemaError(place + "." + std::string(key), "a number is expected");
  // An integer bound is converted from its written digits, so "10" becomes 10.0; other numbers use
  // their double value.
  return value->is_integer() ? std::strtod(value->integer_digits().c_str(), nullptr) : value->as_double();
}

// The minimum and maximum of the innermost value: only for integers and numbers, the
// minimum not above the maximum.
void read_bounds(const json::Value& innermost, ValueKind kind, const std::string& place, std::optional<double>& minimum,
                 std::optional<double>& maximum) {
  minimum = optional_bound(innermost, "minimum", place);
  maximum = optional_bound(innermost, "maximum", place);
  // A bound on a text, boolean or model is refused, even one given inside list items.
  if ((minimum || maximum) && kind != ValueKind::integer && kind != ValueKind::number) {
    throw SchemaError(place, "minimum and maximum bound integers and numbers only");
  }
  // Equal bounds are allowed; only a minimum above the maximum throws.
  if (minimum && maximum && *minimum > *maximum) throw SchemaError(place, "the minimum is above the maximum");
}

// The fields carry tag, model and operation state from one reading step to the next, so the steps
// in read() depend on running in their order.
class Reader {
 public:
  // A document that is not a JSON object fails here, at construction.
  explicit Reader(const json::Value& document) : document_(object_at(document, "the schema")) {}

  Api read() {
    Api api;
    const std::string openapi = text_member(document_, "openapi", "the schema");
    // rfind at position 0 is a prefix test: "3.0.3" passes, "3.1.0" is refused.
    if (openapi.rfind("3.0", 0) != 0) throw SchemaError("openapi", "OpenAPI 3.0 is expected, not " + openapi);
    const json::Value& info = object_at(member(document_, "info", "the schema"), "info");
    api.title = text_member(info, "title", "info");
    api.version = text_member(info, "version", "info");
    // Any non-empty version text is accepted.
    if (api.version.empty()) throw SchemaError("info.version", "the API version is empty");

    // Tags come first so operations can be checked against the list, and models before paths so
    // every $ref can be resolved while paths are read.
    read_tags();
    read_models(api);
    read_paths();

    // operations_by_tag_ is ordered by tag; each group's vector is moved out and left empty.
    for (auto& [tag, operations] : operations_by_tag_) {
      Service service;
      service.tag = tag;
      service.class_name = service_class_name(tag);
      const auto described = tag_descriptions_.find(tag);
      if (described != tag_descriptions_.end()) service.description = described->second;
      service.operations = std::move(operations);
      std::sort(service.operations.begin(), service.operations.end(), [](const Operation& a, const Operation& b) {
        // Comparing suffixed names can differ from comparing ids: "a" and "a_b" give
        // "a_with_http_info" and "a_b_with_http_info", and the second sorts first because 'b' is
        // below 'w'.
        return operation_name(a.operation_id) < operation_name(b.operation_id);
      });
      api.services.push_back(std::move(service));
    }
    std::sort(api.services.begin(), api.services.end(),
              [](const Service& a, const Service& b) { return a.class_name < b.class_name; });
    // Distinct snake-case tags can still share a class: "s3" and "s_3" both give "S3Api".
    std::set<std::string> class_names;
    for (const Service& service : api.services) {
      if (!class_names.insert(service.class_name).second) {
        throw SchemaError("tags", "two resource groups give the service class " + service.class_name);
      }
    }
    // Option checks run only once every service is built, and they look up body models in
    // api.models.
    for (const Service& service : api.services) {
      for (const Operation& operation : service.operations) check_command_options(api, operation);
    }
    // Command names are compared across all services at once, after every operation is read.
    check_command_names(api);
    return api;
  }

 private:
  void read_tags() {
    const json::Value* tags = optional_member(document_, "tags");
    // Without a tags list any snake-case group is accepted; with one, even an empty list, every
    // operation's group must be listed.
    if (tags == nullptr) return;
    if (!tags->is_array()) throw SchemaError("tags", "a list is expected");
    has_tag_list_ = true;
    std::size_t index = 0;
    for (const json::Value& tag : tags->as_array()) {
      const std::string place = "tags[" + std::to_string(index++) + "]";
      object_at(tag, place);
      const std::string& name = text_member(tag, "name", place);
      if (!is_snake_case(name)) throw SchemaError(place, "the group name " + quoted(name) + " is not in snake case");
      if (tag_descriptions_.contains(name)) throw SchemaError(place, "the group " + quoted(name) + " is listed twice");
      // An absent description is stored as empty text, and the group still counts as listed.
      tag_descriptions_[name] = optional_text(tag, "description", place);
    }
  }

  // --- models -------------------------------------------------------------------------

  void read_models(Api& api) {
    const json::Value* components = optional_member(document_, "components");
    // Without components or schemas there are no models, so any later $ref is refused.
    if (components == nullptr) return;
    object_at(*components, "components");
    const json::Value* schemas = optional_member(*components, "schemas");
    if (schemas == nullptr) return;
    object_at(*schemas, "components.schemas");
    // Maps each class name to the first schema that gave it, since "s3" and "s_3" would both
    // become "S3".
    std::map<std::string, std::string> class_owner;
    // This first pass collects every model name, so a field may refer to a model listed after its
    // own.
    for (const auto& [name, schema] : schemas->as_object()) {
      const std::string place = "components.schemas." + name;
      if (!is_snake_case(name)) throw SchemaError(place, "the model name is not in snake case");
      const std::string class_name = camel_case(name);
      const auto [owner, inserted] = class_owner.emplace(class_name, name);
      if (!inserted) {
        throw SchemaError(place, "gives the class name " + class_name + ", like " + owner->second);
      }
      model_names_.insert(name);
    }
    for (const auto& [name, schema] : schemas->as_object()) {
      api.models.push_back(read_model(name, schema, "components.schemas." + name));
    }
    // Models end up sorted by class name, not in schema order.
    std::sort(api.models.begin(), api.models.end(),
              [](const Model& a, const Model& b) { return a.class_name < b.class_name; });
  }

  Model read_model(const std::string& name, const json::Value& schema, const std::string& place) {
    object_at(schema, place);
    // "properties" is exempt only here; in a field or parameter schema the keyword would mean an
    // inline object.
    check_supported(schema, place, {"properties"});
    Model model;
    model.schema_name = name;
    model.class_name = camel_case(name);
    const std::string type = text_member(schema, "type", place);
    // Every model must declare type "object"; an absent type throws as a missing member.
    if (type != "object") throw SchemaError(place, "a model must be of type object, not " + quoted(type));
    const json::Value* properties = optional_member(schema, "properties");
    if (properties != nullptr) {
      object_at(*properties, place + ".properties");
      for (const auto& [field_name, field_schema] : properties->as_object()) {
        const std::string field_place = place + ".properties." + field_name;
        if (!is_snake_case(field_name)) throw SchemaError(field_place, "the field name is not in snake case");
        object_at(field_schema, field_place);
        Field field;
        field.name = field_name;
        field.type = read_type(field_schema, field_place);
        if (const json::Value* description = field_schema.find("description")) {
          if (!description->is_string()) throw SchemaError(field_place + ".description", "a text is expected");
          field.description = description->as_string();
          // An empty description leaves has_description false, so setter_docstring makes no text
          // for the field.
          field.has_description = !field.description.empty();
        }
        // Enum values, format and bounds come from the innermost item, so a list of integers takes
        // its minimum from its items schema.
        const json::Value& innermost = innermost_schema(field_schema);
        field.enum_values = enum_values(innermost, field_place);
        field.format = optional_text(innermost, "format", field_place);
        read_bounds(innermost, field.type.kind, field_place, field.minimum, field.maximum);
        model.fields.push_back(std::move(field));
      }
    }
    // A schema without "required" has no required fields, so the list is known and
    // generated empty. Only a model marked as having no known list is generated without
    // one (the client then warns about it when it expands the model).
    const bool undeclared = optional_bool(schema, kUndeclaredRequired, place);
    model.declares_required = !undeclared;
    if (const json::Value* required = optional_member(schema, "required")) {
      if (!required->is_array()) throw SchemaError(place + ".required", "a list of field names is expected");
      if (undeclared) {
        // The marker and a required list exclude each other: a marked model with any "required"
        // member is refused, even an empty list.
        throw SchemaError(place, "a model marked " + quoted(kUndeclaredRequired) + " cannot list required fields");
      }
      for (const json::Value& entry : required->as_array()) {
        if (!entry.is_string()) throw SchemaError(place + ".required", "a list of field names is expected");
        const std::string& field_name = entry.as_string();
        auto field = std::find_if(model.fields.begin(), model.fields.end(),
                                  [&](const Field& f) { return f.name == field_name; });
        if (field == model.fields.end()) {
          throw SchemaError(place + ".required", quoted(field_name) + " is not a property of the model");
        }
        // The field's required flag doubles as the duplicate check; model.required keeps the
        // listed order.
        if (field->required) throw SchemaError(place + ".required", quoted(field_name) + " is listed twice");
        field->required = true;
        model.required.push_back(field_name);
      }
    }
    return model;
  }

  static const json::Value& innermost_schema(const json::Value& schema) {
    const json::Value* current = &schema;
    while (const json::Value* items = current->find("items")) current = items;
    return *current;
  }

  void check_supported(const json::Value& schema, const std::string& place,
                       std::initializer_list<std::string_view> allowed = {}) {
    for (std::string_view keyword : kUnsupportedKeywords) {
      // Keywords named in allowed are skipped, as read_model does for "properties".
      if (std::find(allowed.begin(), allowed.end(), keyword) != allowed.end()) continue;
      if (schema.find(keyword) != nullptr) {
        throw SchemaError(place, "the keyword " + quoted(keyword) + " is outside the supported schema forms");
      }
    }
  }

  std::string resolve_ref(const json::Value& schema, const std::string& place) {
    const std::string& ref = text_member(schema, "$ref", place);
    // The reference must start with the components prefix and name a collected model;
    // "#/components/schemas/x" with no model x is refused as well.
    if (ref.rfind(kSchemaRefPrefix, 0) != 0) throw SchemaError(place, "unresolved $ref " + quoted(ref));
    const std::string name = ref.substr(kSchemaRefPrefix.size());
    if (!model_names_.contains(name)) throw SchemaError(place, "unresolved $ref " + quoted(ref));
    return name;
  }

  TypeRef read_type(const json::Value& schema, const std::string& place) {
    check_supported(schema, place);
    TypeRef type;
    const json::Value* current = &schema;
    std::string current_place = place;
    // Each array level adds one to list_depth and moves into its items: an array of arrays of
    // integers gives integer with depth 2. A $ref ends the walk as a model at the depth reached.
    while (true) {
      object_at(*current, current_place);
      check_supported(*current, current_place);
      if (current->find("$ref") != nullptr) {
        // A schema holding both $ref and type is refused.
        if (current->find("type") != nullptr) {
          throw SchemaError(current_place, "a $ref cannot stand beside a type");
        }
        type.kind = ValueKind::model;
        type.model_name = resolve_ref(*current, current_place);
        return type;
      }
      const std::string kind = text_member(*current, "type", current_place);
      if (kind == "array") {
        ++type.list_depth;
        // An array without items throws as a missing member.
        current = &member(*current, "items", current_place);
        current_place += ".items";
        continue;
      }
      if (kind == "string") {
        type.kind = ValueKind::string;
      } else if (kind == "integer") {
        type.kind = ValueKind::integer;
      } else if (kind == "number") {
        type.kind = ValueKind::number;
      } else if (kind == "boolean") {
        type.kind = ValueKind::boolean;
      } else if (kind == "object") {
        // Objects are allowed only as named models reached through $ref.
        throw SchemaError(current_place, "an inline object schema; every object must be a named model");
      } else {
        throw SchemaError(current_place, "the type " + quoted(kind) + " is not supported");
      }
      return type;
    }
  }

  // --- operations ---------------------------------------------------------------------

  void read_paths() {
    const json::Value& paths = object_at(member(document_, "paths", "the schema"), "paths");
    for (const auto& [path, item] : paths.as_object()) {
      const std::string place = "paths." + path;
      // A path must start with "/" and carry no "/api" prefix: "/policies/" passes,
      // "/api/policies/" fails.
      if (path.empty() || path.front() != '/') throw SchemaError(place, "a path must begin with '/'");
      if (path.rfind("/api/", 0) == 0) throw SchemaError(place, "paths are written without the leading /api");
      object_at(item, place);
      for (const auto& [key, operation] : item.as_object()) {
        // Any other key under a path, such as "parameters" or "summary", is refused.
        static const std::map<std::string, std::string> kMethods = {
            {"get", "GET"}, {"post", "POST"}, {"put", "PUT"}, {"patch", "PATCH"}, {"delete", "DELETE"}};
        const auto method = kMethods.find(key);
        if (method == kMethods.end()) {
          throw SchemaError(place + "." + key, "only get, post, put, patch and delete operations are supported");
        }
        Operation read = read_operation(path, method->second, operation, place + "." + key);
        // The operation's one tag decides which service it joins.
        operations_by_tag_[read.tag].push_back(std::move(read));
      }
    }
  }

  Operation read_operation(const std::string& path, const std::string& method, const json::Value& schema,
                           const std::string& place) {
    object_at(schema, place);
    Operation operation;
    operation.path = path;
    operation.method = method;
    operation.operation_id = text_member(schema, "operationId", place);
    const std::string& id = operation.operation_id;
    if (!is_snake_case(id)) throw SchemaError(place + ".operationId", quoted(id) + " is not in snake case");
    // Operation ids must be unique across the whole schema, not only within one path.
    if (!operation_ids_.insert(id).second) {
      throw SchemaError(place + ".operationId", "two operations are named " + quoted(id));
    }

    const json::Value& tags = member(schema, "tags", place);
    // The tags member must be a list of exactly one text.
    if (!tags.is_array() || tags.as_array().size() != 1 || !tags.as_array().front().is_string()) {
      throw SchemaError(place + ".tags", "exactly one tag, the resource group, is expected");
    }
    operation.tag = tags.as_array().front().as_string();
    if (!is_snake_case(operation.tag)) throw SchemaError(place + ".tags", "the group name is not in snake case");
    if (has_tag_list_ && !tag_descriptions_.contains(operation.tag)) {
      throw SchemaError(place + ".tags", "the group " + quoted(operation.tag) + " is not listed in tags");
    }
    // The id must begin with its tag and an underscore: under "policies", "policies_list" passes
    // while "policies" and "policy_list" fail.
    if (id.rfind(operation.tag + "_", 0) != 0) {
      throw SchemaError(place + ".operationId", quoted(id) + " does not begin with its group " + quoted(operation.tag));
    }

    operation.summary = text_member(schema, "summary", place);
    operation.description = text_member(schema, "description", place);
    // Both texts must be present and non-empty.
    if (operation.summary.empty()) throw SchemaError(place + ".summary", "the summary is empty");
    if (operation.description.empty()) throw SchemaError(place + ".description", "the description is empty");
    for (const std::string* text : {&operation.summary, &operation.description}) {
      // operation_docstring places its ":param" and ":return:" lines after these texts, so the
      // markers are kept out of them.
      if (text->find(":param") != std::string::npos || text->find(":return:") != std::string::npos) {
        throw SchemaError(place, "summary and description must not hold ':param' or ':return:'");
      }
    }

    // The body and answer model names checked next are derived from the operation id read above.
    read_parameters(schema, place, operation);
    read_body(schema, place, operation);
    read_responses(schema, place, operation);
    return operation;
  }

  void read_parameters(const json::Value& schema, const std::string& place, Operation& operation) {
    std::vector<Param> path_params, query_params;
    // Names must be unique within the operation, across path and query together.
    std::set<std::string> names;
    if (const json::Value* parameters = schema.find("parameters")) {
      if (!parameters->is_array()) throw SchemaError(place + ".parameters", "a list is expected");
      std::size_t index = 0;
      for (const json::Value& entry : parameters->as_array()) {
        const std::string param_place = place + ".parameters[" + std::to_string(index++) + "]";
        object_at(entry, param_place);
        // Each parameter must be written inline; a $ref to a shared parameter is refused.
        if (entry.find("$ref") != nullptr) throw SchemaError(param_place, "parameters must be written in place");
        Param param;
        param.name = text_member(entry, "name", param_place);
        if (!is_snake_case(param.name)) throw SchemaError(param_place, quoted(param.name) + " is not in snake case");
        if (!names.insert(param.name).second) {
          throw SchemaError(param_place, "the parameter " + quoted(param.name) + " is given twice");
        }
        const std::string& in = text_member(entry, "in", param_place);
        if (in == "path") {
          param.location = Location::path;
        } else if (in == "query") {
          param.location = Location::query;
        } else {
          throw SchemaError(param_place, "only path and query parameters are supported, not " + quoted(in));
        }
        param.required = optional_bool(entry, "required", param_place);
        param.description = optional_text(entry, "description", param_place);
        const json::Value& param_schema = member(entry, "schema", param_place);
        param.type = read_type(param_schema, param_place + ".schema");
        // Allowed are a scalar anywhere, or a list of depth 1 in the query only.
        if (param.type.kind == ValueKind::model || param.type.list_depth > 1 ||
            (param.type.list_depth == 1 && param.location == Location::path)) {
          throw SchemaError(param_place, "a parameter is a plain value, or a list of plain values in the query");
        }
        // An unexploded query list can become a comma-separated scalar here, before enum values
        // and bounds are read.
        read_serialisation(entry, param_place, param);
        const json::Value& innermost = innermost_schema(param_schema);
        param.enum_values = enum_values(innermost, param_place + ".schema");
        param.format = optional_text(innermost, "format", param_place + ".schema");
        read_bounds(innermost, param.type.kind, param_place + ".schema", param.minimum, param.maximum);
        if (param.location == Location::path && !param.required) {
          throw SchemaError(param_place, "a path parameter must be required");
        }
        // "page" and "page_size" may only be integer scalar query parameters.
        if ((param.name == "page" || param.name == "page_size") &&
            (param.location != Location::query || param.type.kind != ValueKind::integer ||
             param.type.list_depth != 0)) {
          throw SchemaError(param_place, quoted(param.name) + " is reserved for the integer paging parameter");
        }
        if (param.location == Location::path) {
          // A declared path parameter must appear as "{name}" in the path.
          if (operation.path.find("{" + param.name + "}") == std::string::npos) {
            throw SchemaError(param_place, "the path has no {" + param.name + "}");
          }
          path_params.push_back(std::move(param));
        } else {
          query_params.push_back(std::move(param));
        }
      }
    }
    // Every placeholder of the path needs its parameter.
    std::string_view rest = operation.path;
    // Placeholders are read left to right: in "/policies/{policy_id}/runs/{run_id}", policy_id and
    // run_id must each be declared. An empty "{}" gives an empty name, which no parameter has.
    while (true) {
      const auto open = rest.find('{');
      if (open == std::string_view::npos) break;
      const auto close = rest.find('}', open);
      if (close == std::string_view::npos) throw SchemaError(place, "the path has an unclosed '{'");
      const std::string name(rest.substr(open + 1, close - open - 1));
      const bool declared =
          std::any_of(path_params.begin(), path_params.end(), [&](const Param& p) { return p.name == name; });
      if (!declared) throw SchemaError(place, "the path placeholder {" + name + "} has no path parameter");
      rest.remove_prefix(close + 1);
    }
    // Path parameters come first, then query parameters, each group in schema order.
    operation.params = std::move(path_params);
    for (Param& param : query_params) operation.params.push_back(std::move(param));
  }

  // How a query list is sent: repeated keys (the default, explode true), or one value with
  // its items separated by commas (explode false), which the client offers as one option.
  static void read_serialisation(const json::Value& entry, const std::string& place, Param& param) {
    const std::string style = optional_text(entry, "style", place);
    // Query parameters allow only style "form" and path parameters only "simple"; an absent style
    // passes.
    const std::string usual = param.location == Location::query ? "form" : "simple";
    if (!style.empty() && style != usual) {
      throw SchemaError(place + ".style",
                        "only the style " + quoted(usual) + " is supported here, not " + quoted(style));
    }
    const json::Value* explode = entry.find("explode");
    if (explode == nullptr) return;
    if (!explode->is_bool()) throw SchemaError(place + ".explode", "true or false is expected");
    // Explode true, like an absent explode, leaves the list sent as repeated keys.
    if (explode->as_bool()) return;
    if (param.location != Location::query || param.type.list_depth != 1) {
      throw SchemaError(place + ".explode", "only a query list can be sent as one comma-separated value");
    }
    // An unexploded query list of integers becomes one integer-typed value with comma_separated
    // set, so list_depth is 0 from here on.
    param.type.list_depth = 0;
    param.comma_separated = true;
  }

  void read_body(const json::Value& schema, const std::string& place, Operation& operation) {
    const json::Value* body = schema.find("requestBody");
    // requestBody is optional; without it body_model stays empty.
    if (body == nullptr) return;
    const std::string body_place = place + ".requestBody";
    object_at(*body, body_place);
    for (const auto& [key, value] : body->as_object()) {
      // Only required, content and description may appear; the description is accepted but not
      // kept.
      if (key != "required" && key != "content" && key != "description") {
        throw SchemaError(body_place, "the member " + quoted(key) + " is not supported");
      }
    }
    operation.body_required = optional_bool(*body, "required", body_place);
    const json::Value& content = object_at(member(*body, "content", body_place), body_place + ".content");
    // content must hold exactly one media type, application/json.
    if (content.as_object().size() != 1 || content.find(kJson) == nullptr) {
      throw SchemaError(body_place + ".content", "a body is application/json only");
    }
    const std::string media_place = body_place + ".content.application/json";
    const json::Value& media = object_at(*content.find(kJson), media_place);
    const json::Value& body_schema = object_at(member(media, "schema", media_place), media_place + ".schema");
    // The body schema must be nothing but a $ref.
    if (body_schema.as_object().size() != 1 || body_schema.find("$ref") == nullptr) {
      throw SchemaError(media_place + ".schema", "a body schema is one $ref to its data model");
    }
    operation.body_model = resolve_ref(body_schema, media_place + ".schema");
    // The body model's name follows the operation: "policies_create" needs "data_policies_create".
    if (operation.body_model != "data_" + operation.operation_id) {
      throw SchemaError(media_place + ".schema",
                        "the body model must be data_" + operation.operation_id + ", not " + operation.body_model);
    }
  }

  void read_responses(const json::Value& schema, const std::string& place, Operation& operation) {
    const json::Value& responses = object_at(member(schema, "responses", place), place + ".responses");
    for (const auto& [status_text, entry] : responses.as_object()) {
      const std::string response_place = place + ".responses." + status_text;
      // Keys must be three digits, so "default" and "2XX" are refused, and stoi below always gets
      // a valid number.
      const bool numeric = status_text.size() == 3 && std::all_of(status_text.begin(), status_text.end(),
                                                                  [](char c) { return c >= '0' && c <= '9'; });
      if (!numeric) throw SchemaError(response_place, "a response is keyed by its three-digit status");
      object_at(entry, response_place);
      Response response;
      response.status = std::stoi(status_text);
      response.description = optional_text(entry, "description", response_place);
      // Success means a status from 200 to 299; later checks narrow it further.
      const bool success = response.status >= 200 && response.status <= 299;
      if (const json::Value* content = entry.find("content")) {
        object_at(*content, response_place + ".content");
        for (const auto& [media_type, media] : content->as_object()) {
          const std::string media_place = response_place + ".content." + media_type;
          object_at(media, media_place);
          response.media_types.push_back(media_type);
          const json::Value* media_schema = media.find("schema");
          // A media type without a schema is still listed, but gives no model.
          if (media_schema == nullptr) continue;
          object_at(*media_schema, media_place + ".schema");
          if (media_schema->find("$ref") != nullptr) {
            const std::string model = resolve_ref(*media_schema, media_place + ".schema");
            if (media_type != kJson) throw SchemaError(media_place, "only a JSON answer has a model");
            // Only the success answer's model is tied to the id, as "response_" plus the id; an
            // error answer may name any known model.
            if (success && model != "response_" + operation.operation_id) {
              throw SchemaError(media_place + ".schema",
                                "the answer model must be response_" + operation.operation_id + ", not " + model);
            }
            response.model_name = model;
          } else if (success) {
            const std::string type = optional_text(*media_schema, "type", media_place + ".schema");
            const std::string format = optional_text(*media_schema, "format", media_place + ".schema");
            if (media_type == kJson || type != "string" || format != "binary") {
              throw SchemaError(media_place + ".schema",
                                "a JSON answer is a $ref to its model, a file answer a binary string");
            }
          }
        }
      }
      if (success) {
        // Exactly one success status is allowed, and it must be 200, 201 or 204.
        if (response.status != 200 && response.status != 201 && response.status != 204) {
          throw SchemaError(response_place, "the success status must be 200, 201 or 204");
        }
        if (operation.success_status != 0) throw SchemaError(place + ".responses", "more than one success status");
        operation.success_status = response.status;
        // The operation's answer model and media types come from the success response only.
        operation.response_model = response.model_name;
        operation.produces = response.media_types;
      }
      operation.responses.push_back(std::move(response));
    }
    if (operation.success_status == 0) throw SchemaError(place + ".responses", "no success status (200, 201 or 204)");
    // Responses end up sorted by status, whatever the schema order.
    std::sort(operation.responses.begin(), operation.responses.end(),
              [](const Response& a, const Response& b) { return a.status < b.status; });
  }

  // A reference: the parsed document must outlive the Reader, as the local document in read_schema
  // does.
  const json::Value& document_;
  bool has_tag_list_ = false;
  std::map<std::string, std::string> tag_descriptions_;
  std::set<std::string> model_names_;
  std::set<std::string> operation_ids_;
  // Filled by read_paths and moved into services by read.
  std::map<std::string, std::vector<Operation>> operations_by_tag_;
};

}  // namespace

Api read_schema(std::string_view schema_text) {
  // Text that is not JSON fails here in json::parse, before any schema check runs.
  const json::Value document = json::parse(schema_text);
  return Reader(document).read();
}

}  // namespace vellox::codegen
