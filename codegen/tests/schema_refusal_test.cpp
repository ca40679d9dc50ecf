// The generator refuses schemas outside its conventions with a message naming the place.
#include <gtest/gtest.h>

#include <functional>

#include "codegen/schema_error.h"
#include "codegen/schema_reader.h"
#include "src/json/json.h"

namespace vellox::codegen {
namespace {

// Base schema with one tag, two operations and four models. `data_jobs_create_inner` is referenced
// nowhere and serves cases that need a spare nested model. It is accepted as it stands, so each
// refusal case below breaks exactly one rule by editing a fresh parse of it.
constexpr const char* kBaseSchema = R"({
  "openapi": "3.0.3",
  "info": {"title": "T", "version": "1.0"},
  "tags": [{"name": "jobs", "description": "Jobs"}],
  "paths": {
    "/jobs/": {"post": {
      "tags": ["jobs"], "operationId": "jobs_create", "summary": "Create", "description": "Creates.",
      "parameters": [{"name": "dry_run", "in": "query", "required": false, "description": "d",
                      "schema": {"type": "boolean"}}],
      "requestBody": {"required": true, "content": {"application/json": {
        "schema": {"$ref": "#/components/schemas/data_jobs_create"}}}},
      "responses": {
        "201": {"description": "ok", "content": {"application/json": {
          "schema": {"$ref": "#/components/schemas/response_jobs_create"}}}},
        "400": {"description": "bad"}}}},
    "/jobs/{job_id}/": {"get": {
      "tags": ["jobs"], "operationId": "jobs_retrieve", "summary": "Get", "description": "Gets.",
      "parameters": [{"name": "job_id", "in": "path", "required": true, "description": "id",
                      "schema": {"type": "string"}}],
      "responses": {"200": {"description": "ok"}}}}
  },
  "components": {"schemas": {
    "data_jobs_create": {"type": "object", "required": ["name"], "properties": {
      "name": {"type": "string", "description": "n"},
      "target": {"$ref": "#/components/schemas/data_jobs_create_target"}}},
    "data_jobs_create_target": {"type": "object", "properties": {
      "region": {"type": "string", "description": "r"}}},
    "data_jobs_create_inner": {"type": "object", "properties": {
      "zone": {"type": "string", "description": "z"}}},
    "response_jobs_create": {"type": "object", "properties": {"id": {"type": "string"}}}
  }}
})";

// The member at a path of keys (array positions as digits).
json::Value& at(json::Value& value, std::initializer_list<std::string_view> keys) {
  // Object keys are looked up by name and array steps are parsed as decimal indexes. A missing
  // member throws `logic_error`, an index past the end throws `std::out_of_range` from `at`, and a
  // non-digit key on an array throws from `std::stoul`.
  json::Value* current = &value;
  for (std::string_view key : keys) {
    if (current->is_array()) {
      current = &current->as_array().at(std::stoul(std::string(key)));
    } else {
      current = current->find(key);
      if (current == nullptr) throw std::logic_error("no member " + std::string(key));
    }
  }
  return *current;
}

json::Value& create_op(json::Value& doc) { return at(doc, {"paths", "/jobs/", "post"}); }
json::Value& model(json::Value& doc, std::string_view name) { return at(doc, {"components", "schemas", name}); }
// Builds `{"$ref": "#/components/schemas/<name>"}` pointing at a component schema.
json::Value ref(const std::string& name) {
  return json::Value(json::Value::Object{{"$ref", json::Value("#/components/schemas/" + name)}});
}

void remove_member(json::Value& object, std::string_view key) {
  auto& members = object.as_object();
  // Removes every member with that key, not just the first.
  std::erase_if(members, [&](const auto& member) { return member.first == key; });
}

void rename_member(json::Value& object, std::string_view from, std::string to) {
  for (auto& member : object.as_object()) {
    // Renaming in place keeps the member at its position in the object, which removing and
    // re-adding it would not.
    if (member.first == from) member.first = std::move(to);
  }
}

struct RefusalCase {
  // `mutate` edits the parsed base schema; `expected_in_message` must occur somewhere in the
  // `SchemaError` text, not match it whole.
  std::string name;
  std::function<void(json::Value&)> mutate;
  std::string expected_in_message;
};

TEST(SchemaRefusalTest, BaseSchemaIsAccepted) {
  const Api api = read_schema(kBaseSchema);
  ASSERT_EQ(api.services.size(), 1u);
  EXPECT_EQ(api.services[0].class_name, "JobsApi");
  ASSERT_EQ(api.services[0].operations.size(), 2u);
  // All four component schemas become models, including the one no operation or field refers to.
  EXPECT_EQ(api.models.size(), 4u);
}

// Looks a model up by its snake-case schema name and throws if none has it.
const Model& model_named(const Api& api, std::string_view schema_name) {
  for (const Model& model : api.models) {
    if (model.schema_name == schema_name) return model;
  }
  throw std::logic_error("no model " + std::string(schema_name));
}

// OpenAPI: a schema without "required" has no required fields, so its list is known and
// empty; only a model marked as having no known list goes without one.
TEST(SchemaRefusalTest, EveryModelHasItsRequiredListUnlessMarked) {
  json::Value document = json::parse(kBaseSchema);
  // Only the marked model loses its required list; `data_jobs_create_target` has no "required"
  // member yet still declares an empty list.
  model(document, "data_jobs_create_inner").set("x-undeclared-required", true);
  const Api api = read_schema(json::dump_pretty(document));
  EXPECT_TRUE(model_named(api, "data_jobs_create").declares_required);
  EXPECT_EQ(model_named(api, "data_jobs_create").required, std::vector<std::string>{"name"});
  EXPECT_TRUE(model_named(api, "data_jobs_create_target").declares_required);
  EXPECT_TRUE(model_named(api, "data_jobs_create_target").required.empty());
  EXPECT_FALSE(model_named(api, "data_jobs_create_inner").declares_required);
}

TEST(SchemaRefusalTest, BoundsAndCommaSeparatedListsAreRead) {
  json::Value document = json::parse(kBaseSchema);
  json::Value& name = at(model(document, "data_jobs_create"), {"properties", "name"});
  name.set("type", "integer");
  name.set("minimum", 0);
  // The upper bound is fractional, 23.5, to show bounds are read as doubles even on an integer
  // field.
  name.set("maximum", 23.5);
  json::Value& param = at(create_op(document), {"parameters", "0"});
  // A query array of string enums with explode false is sent as one comma-separated value, so it
  // counts as a single value with list depth 0, and the enum is taken from the items.
  param.set("schema", json::parse(R"({"type": "array", "items": {"type": "string", "enum": ["a", "b"]}})"));
  param.set("explode", false);
  const Api api = read_schema(json::dump_pretty(document));
  // `front()` is "name" because it is the first property of `data_jobs_create`.
  const Field& field = model_named(api, "data_jobs_create").fields.front();
  EXPECT_EQ(field.minimum, std::optional<double>(0));
  EXPECT_EQ(field.maximum, std::optional<double>(23.5));
  // A field without bounds has no value, rather than a default such as 0.
  EXPECT_FALSE(model_named(api, "data_jobs_create_target").fields.front().minimum.has_value());
  const Operation& create = api.services[0].operations[0];
  ASSERT_EQ(create.operation_id, "jobs_create");
  const Param& list = create.params.front();
  EXPECT_TRUE(list.comma_separated);
  EXPECT_EQ(list.type.list_depth, 0);  // one option, one value
  EXPECT_EQ(list.enum_values, (std::vector<std::string>{"a", "b"}));
}

TEST(SchemaRefusalTest, RefusesFaultySchemasNamingThePlace) {
  // Every case starts from a fresh parse of the base, so no mutation carries over into the next
  // case.
  const std::vector<RefusalCase> cases = {
      {"two operations of one name",
       [](json::Value& d) {
         // The second operation takes the first one's id, and the error names the later place.
         at(d, {"paths", "/jobs/{job_id}/", "get"}).set("operationId", "jobs_create");
       },
       "paths./jobs/{job_id}/.get.operationId: two operations are named 'jobs_create'"},
      {"parameter named like a fixed option",
       [](json::Value& d) {
         // "request_timeout" is already an option of every command, so a parameter cannot reuse
         // that name.
         at(create_op(d), {"parameters", "0"}).set("name", "request_timeout");
       },
       "operation 'jobs_create': the command option 'request_timeout' would be given twice"},
      {"one-letter fixed option",
       [](json::Value& d) {
         at(create_op(d), {"parameters", "0"}).set("name", "c");
       },
       "the command option 'c'"},
      {"parameter named like a root body field",
       [](json::Value& d) {
         // Parameters and root body fields share one option namespace, so a query parameter called
         // "name" clashes with the body field "name".
         at(create_op(d), {"parameters", "0"}).set("name", "name");
       },
       "the command option 'name' would be given twice: by the parameter 'name' and by the body field 'name'"},
      {"fixed option name as a nested body field",
       [](json::Value& d) {
         // Reserved option names are refused in nested models too, not only at the root of the
         // body.
         rename_member(at(model(d, "data_jobs_create_target"), {"properties"}), "region", "color");
       },
       "the body field 'color' of data_jobs_create_target uses the reserved name 'color'"},
      {"paging name as a body field",
       [](json::Value& d) {
         at(model(d, "data_jobs_create"), {"properties"})
             .set("page_size", json::Value(json::Value::Object{{"type", "integer"}}));
       },
       "uses the reserved name 'page_size'"},
      {"two nested models held through fields of one name",
       [](json::Value& d) {
         // `data_jobs_create.target` already holds `data_jobs_create_target`; giving that model
         // its own "target" field that holds `data_jobs_create_inner` makes two nested models
         // reached through fields of one name.
         at(model(d, "data_jobs_create_target"), {"properties"}).set("target", ref("data_jobs_create_inner"));
       },
       "two nested models of the body are held by fields named 'target'"},
      {"body model containing itself",
       [](json::Value& d) { at(model(d, "data_jobs_create"), {"properties"}).set("target", ref("data_jobs_create")); },
       "contains itself"},
      {"unresolved $ref",
       [](json::Value& d) { at(model(d, "data_jobs_create"), {"properties"}).set("target", ref("data_missing")); },
       "components.schemas.data_jobs_create.properties.target: unresolved $ref '#/components/schemas/data_missing'"},
      {"unresolved body $ref",
       [](json::Value& d) {
         // An unresolved reference is refused in the request body as well as in model properties.
         at(create_op(d), {"requestBody", "content", "application/json"}).set("schema", ref("data_other"));
       },
       "unresolved $ref"},
      {"allOf",
       [](json::Value& d) {
         at(model(d, "data_jobs_create"), {"properties", "name"}).set("allOf", json::Value(json::Value::Array{}));
       },
       "the keyword 'allOf'"},
      {"inline object",
       [](json::Value& d) {
         at(model(d, "data_jobs_create"), {"properties"})
             .set("extra", json::Value(json::Value::Object{{"type", "object"}}));
       },
       "properties.extra: an inline object schema"},
      {"header parameter",
       [](json::Value& d) {
         at(create_op(d), {"parameters", "0"}).set("in", "header");
       },
       "only path and query parameters"},
      {"two tags",
       [](json::Value& d) {
         create_op(d).set("tags", json::Value(json::Value::Array{"jobs", "more"}));
       },
       "exactly one tag"},
      {"missing summary", [](json::Value& d) { remove_member(create_op(d), "summary"); },
       "paths./jobs/.post: the member 'summary' is missing"},
      {"paging parameter of another type",
       [](json::Value& d) {
         // The parameter keeps its boolean schema, but "page" may only be the integer paging
         // parameter.
         at(create_op(d), {"parameters", "0"}).set("name", "page");
       },
       "'page' is reserved for the integer paging parameter"},
      {"path placeholder without parameter",
       [](json::Value& d) { rename_member(at(d, {"paths"}), "/jobs/{job_id}/", "/jobs/{job_id}/{step}/"); },
       "the path placeholder {step} has no path parameter"},
      {"optional path parameter",
       [](json::Value& d) {
         at(d, {"paths", "/jobs/{job_id}/", "get", "parameters", "0"}).set("required", false);
       },
       "a path parameter must be required"},
      {"body model of another name",
       [](json::Value& d) {
         // The body model's name follows from the operationId, here `data_` plus `jobs_create`.
         at(create_op(d), {"requestBody", "content", "application/json"}).set("schema", ref("data_jobs_create_inner"));
       },
       "the body model must be data_jobs_create"},
      {"body beside the $ref",
       [](json::Value& d) {
         at(create_op(d), {"requestBody", "content", "application/json", "schema"}).set("nullable", true);
       },
       "a body schema is one $ref"},
      {"unsupported success status",
       [](json::Value& d) { rename_member(at(create_op(d), {"responses"}), "201", "202"); },
       "the success status must be 200, 201 or 204"},
      {"model that is no object", [](json::Value& d) { model(d, "data_jobs_create_inner").set("type", "string"); },
       "a model must be of type object"},
      {"operation outside its group", [](json::Value& d) { create_op(d).set("operationId", "tasks_create"); },
       "does not begin with its group 'jobs'"},
      {"class name clash",
       [](json::Value& d) {
         // The copy and the rename give "data_jobs_create_inner2" and "data_jobs_create_inner_2".
         // Both camel-case to `DataJobsCreateInner2`, because the underscore before the digit
         // disappears.
         at(d, {"components", "schemas"}).set("data_jobs_create_inner2", model(d, "data_jobs_create_inner"));
         rename_member(at(d, {"components", "schemas"}), "data_jobs_create_inner", "data_jobs_create_inner_2");
       },
       "gives the class name DataJobsCreateInner2"},
      {"bounds of a text",
       [](json::Value& d) {
         at(model(d, "data_jobs_create"), {"properties", "name"}).set("minimum", 1);
       },
       "properties.name: minimum and maximum bound integers and numbers only"},
      {"minimum above maximum",
       [](json::Value& d) {
         json::Value& name = at(model(d, "data_jobs_create"), {"properties", "name"});
         name.set("type", "integer");
         // Both bounds are valid numbers on their own; only the order between them is wrong.
         name.set("minimum", 5);
         name.set("maximum", 1);
       },
       "properties.name: the minimum is above the maximum"},
      {"bound that is no number",
       [](json::Value& d) {
         json::Value& name = at(model(d, "data_jobs_create"), {"properties", "name"});
         name.set("type", "integer");
         // The maximum is a JSON string, not a number, and the message points at the `maximum`
         // member itself.
         name.set("maximum", "23");
       },
       "properties.name.maximum: a number is expected"},
      {"exclusive bound",
       [](json::Value& d) {
         json::Value& name = at(model(d, "data_jobs_create"), {"properties", "name"});
         name.set("type", "integer");
         name.set("exclusiveMinimum", true);
       },
       "the keyword 'exclusiveMinimum' is outside the supported schema forms"},
      {"comma-separated scalar",
       [](json::Value& d) {
         // explode false on a boolean scalar is refused, because only a query list can be sent
         // comma-separated.
         at(create_op(d), {"parameters", "0"}).set("explode", false);
       },
       "parameters[0].explode: only a query list can be sent as one comma-separated value"},
      {"query style other than form",
       [](json::Value& d) {
         at(create_op(d), {"parameters", "0"}).set("style", "deepObject");
       },
       "parameters[0].style: only the style 'form' is supported here"},
      {"required fields of a model marked as having none known",
       [](json::Value& d) { model(d, "data_jobs_create").set("x-undeclared-required", true); },
       "components.schemas.data_jobs_create: a model marked 'x-undeclared-required' cannot list required fields"},
      {"two operations giving one command name",
       [](json::Value& d) {
         // Removing "_with_http_info" turns "jobs_with_http_info_create" into "jobs_create", the
         // command that the first operation already gives.
         at(d, {"paths", "/jobs/{job_id}/", "get"}).set("operationId", "jobs_with_http_info_create");
       },
       "the operations 'jobs_create' and 'jobs_with_http_info_create' both give the command 'jobs_create'"},
  };
  // `SCOPED_TRACE` names the case in any failure. Exceptions other than `SchemaError` are not
  // caught here, so they propagate and fail the whole test.
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    json::Value document = json::parse(kBaseSchema);
    c.mutate(document);
    try {
      read_schema(json::dump_pretty(document));
      ADD_FAILURE() << "accepted";
    } catch (const SchemaError& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected_in_message), std::string::npos) << error.what();
    }
  }
}

TEST(SchemaRefusalTest, TextThatIsNotJsonIsAParseError) {
  // Text that is not valid JSON fails in the JSON parser with `json::ParseError`, not with a
  // `SchemaError`.
  EXPECT_THROW(read_schema("{\"openapi\": "), json::ParseError);
}

}  // namespace
}  // namespace vellox::codegen
