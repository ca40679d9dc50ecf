// The client generated from the shipped schema, generated/vellox_api.json, checked against
// the schema read here on its own: every resource group, operation, parameter, answer,
// model and field of the schema must be in the generated tables under the name the client
// gives it, with the same types, and nothing else may be there.
//
// Each table entry and each schema entry is written as one line of text, so that a
// mismatch shows the entry that differs.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "codegen/tests/docstring_format.h"
#include "generated/hand_written_runtime/catalogue.h"
#include "src/json/json.h"

namespace vellox::api {
namespace {

using Lines = std::vector<std::string>;

constexpr std::string_view kRefPrefix = "#/components/schemas/";
constexpr std::string_view kOperationSuffix = "_with_http_info";

const json::Value& schema_document() {
  static const json::Value document = [] {
    std::ifstream file(std::string(VELLOX_SOURCE_DIR) + "/generated/vellox_api.json", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return json::parse(text.str());
  }();
  return document;
}

const json::Value& at(const json::Value& value, std::string_view key) {
  const json::Value* found = value.find(key);
  if (found == nullptr) throw std::runtime_error("the schema has no member " + std::string(key));
  return *found;
}

std::string text_or_empty(const json::Value& value, std::string_view key) {
  const json::Value* found = value.find(key);
  return found != nullptr && found->is_string() ? found->as_string() : std::string();
}

// "data_policies_create" -> "DataPoliciesCreate", "s3_repositories" -> "S3Repositories".
std::string class_name_of(std::string_view snake) {
  std::string name;
  bool word_start = true;
  for (char c : snake) {
    if (c == '_') {
      word_start = true;
      continue;
    }
    name += word_start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    word_start = false;
  }
  return name;
}

std::string model_class_of_ref(const json::Value& schema) {
  const std::string& ref = at(schema, "$ref").as_string();
  EXPECT_TRUE(ref.starts_with(kRefPrefix)) << ref;
  return class_name_of(std::string_view(ref).substr(kRefPrefix.size()));
}

// The type a schema has in the client: "str", "int", "float", "bool", a model class, or
// "list[" ... "]" around one of them.
std::string type_text(const json::Value& schema) {
  if (schema.find("$ref") != nullptr) return model_class_of_ref(schema);
  const std::string& type = at(schema, "type").as_string();
  if (type == "array") return "list[" + type_text(at(schema, "items")) + "]";
  static const std::map<std::string, std::string> kScalars{
      {"string", "str"}, {"integer", "int"}, {"number", "float"}, {"boolean", "bool"}};
  const auto scalar = kScalars.find(type);
  return scalar == kScalars.end() ? "<" + type + ">" : scalar->second;
}

const json::Value& innermost(const json::Value& schema) {
  const json::Value* current = &schema;
  while (const json::Value* items = current->find("items")) current = items;
  return *current;
}

std::string enum_text(const json::Value& schema) {
  std::string text;
  if (const json::Value* values = innermost(schema).find("enum")) {
    for (const json::Value& value : values->as_array()) {
      text += "|" + (value.is_string() ? value.as_string() : json::dump_pretty(value));
    }
  }
  return text;
}

// A query list sent as one value: "explode": false.
bool comma_separated(const json::Value& parameter) {
  const json::Value* explode = parameter.find("explode");
  return explode != nullptr && explode->is_bool() && !explode->as_bool();
}

double number_of(const json::Value& value) {
  return value.is_integer() ? std::stod(value.integer_digits()) : value.as_double();
}

std::string number_word(double value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// "bounds MIN..MAX", either side empty when the schema gives none.
std::string bounds_text(const json::Value& schema) {
  std::string text = " bounds ";
  const json::Value& inner = innermost(schema);
  if (const json::Value* minimum = inner.find("minimum")) text += number_word(number_of(*minimum));
  text += "..";
  if (const json::Value* maximum = inner.find("maximum")) text += number_word(number_of(*maximum));
  return text;
}

std::string bounds_text(const ValueBounds& bounds) {
  return " bounds " + (bounds.has_minimum ? number_word(bounds.minimum) : "") + ".." +
         (bounds.has_maximum ? number_word(bounds.maximum) : "");
}

std::string joined(const auto& texts) {
  std::string text;
  for (const auto& item : texts) text += "|" + std::string(item);
  return text;
}

std::string model_class(const ModelDesc* model) {
  return model == nullptr ? std::string("-") : std::string(model->class_name);
}

// --- the schema, read here --------------------------------------------------------------

struct SchemaOperation {
  std::string tag;
  std::string name;  // as the client names it
  Lines lines;       // the operation, its parameters and its answers
};

Lines schema_model_lines(const std::string& schema_name, const json::Value& schema) {
  std::set<std::string> required;
  // OpenAPI: a schema without "required" has no required fields; only a model marked as
  // having no known list goes without one.
  const json::Value* undeclared = schema.find("x-undeclared-required");
  std::string required_text =
      undeclared != nullptr && undeclared->is_bool() && undeclared->as_bool() ? "undeclared" : "declared";
  if (const json::Value* names = schema.find("required")) {
    for (const json::Value& name : names->as_array()) {
      required.insert(name.as_string());
      required_text += "|" + name.as_string();
    }
  }
  Lines lines{"model " + class_name_of(schema_name) + " (" + schema_name + ") required " + required_text};
  if (const json::Value* properties = schema.find("properties")) {
    for (const auto& [name, field] : properties->as_object()) {
      lines.push_back("  field " + name + ": " + type_text(field) + (required.contains(name) ? " required" : "") +
                      " enum " + enum_text(field) + " format " + text_or_empty(innermost(field), "format") +
                      bounds_text(field) + " description " + text_or_empty(field, "description"));
    }
  }
  return lines;
}

SchemaOperation schema_operation(const std::string& path, const std::string& method, const json::Value& schema) {
  const std::string& id = at(schema, "operationId").as_string();
  SchemaOperation operation;
  operation.tag = at(schema, "tags").as_array().front().as_string();
  operation.name = id + std::string(kOperationSuffix);

  std::string upper_method = method;
  for (char& c : upper_method) c = static_cast<char>(c - 'a' + 'A');
  std::string body = "-";
  if (const json::Value* request_body = schema.find("requestBody")) {
    const json::Value& body_schema = at(at(at(*request_body, "content"), "application/json"), "schema");
    const json::Value* required = request_body->find("required");
    body = model_class_of_ref(body_schema) + (required != nullptr && required->as_bool() ? " required" : "");
  }
  Lines answers;
  std::string success = "-";
  for (const auto& [status, response] : at(schema, "responses").as_object()) {
    std::string media_types;
    std::string model = "-";
    if (const json::Value* content = response.find("content")) {
      for (const auto& [media_type, media] : content->as_object()) {
        media_types += "|" + media_type;
        const json::Value* media_schema = media.find("schema");
        if (media_schema != nullptr && media_schema->find("$ref") != nullptr) model = model_class_of_ref(*media_schema);
      }
    }
    answers.push_back("  answer " + status + " " + media_types + " model " + model + " description " +
                      text_or_empty(response, "description"));
    if (status.starts_with("2")) success = status + " model " + model + " produces " + media_types;
  }
  std::sort(answers.begin(), answers.end());
  operation.lines.push_back("operation " + operation.name + " (" + id + ") " + upper_method + " " + path + " body " +
                            body + " success " + success + " summary " + at(schema, "summary").as_string());

  Lines path_params, query_params;
  if (const json::Value* parameters = schema.find("parameters")) {
    for (const json::Value& parameter : parameters->as_array()) {
      const std::string& in = at(parameter, "in").as_string();
      const json::Value& parameter_schema = at(parameter, "schema");
      const json::Value* required = parameter.find("required");
      (in == "path" ? path_params : query_params)
          .push_back("  " + in + " " + at(parameter, "name").as_string() + ": " +
                     (comma_separated(parameter) ? type_text(at(parameter_schema, "items")) + " comma-separated"
                                                 : type_text(parameter_schema)) +
                     (required != nullptr && required->as_bool() ? " required" : "") + " enum " +
                     enum_text(parameter_schema) + " format " + text_or_empty(innermost(parameter_schema), "format") +
                     bounds_text(parameter_schema) + " description " + text_or_empty(parameter, "description"));
    }
  }
  operation.lines.insert(operation.lines.end(), path_params.begin(), path_params.end());
  operation.lines.insert(operation.lines.end(), query_params.begin(), query_params.end());
  operation.lines.insert(operation.lines.end(), answers.begin(), answers.end());
  return operation;
}

// Services in class name order, each with its description and its operations in name order.
Lines schema_service_lines() {
  std::map<std::string, std::string> descriptions;
  for (const json::Value& tag : at(schema_document(), "tags").as_array()) {
    descriptions[at(tag, "name").as_string()] = text_or_empty(tag, "description");
  }
  std::map<std::string, std::vector<SchemaOperation>> by_tag;
  for (const auto& [path, item] : at(schema_document(), "paths").as_object()) {
    for (const auto& [method, operation] : item.as_object()) {
      SchemaOperation read = schema_operation(path, method, operation);
      by_tag[read.tag].push_back(std::move(read));
    }
  }
  std::map<std::string, Lines> by_class;
  for (auto& [tag, operations] : by_tag) {
    std::sort(operations.begin(), operations.end(),
              [](const SchemaOperation& a, const SchemaOperation& b) { return a.name < b.name; });
    Lines& lines = by_class[class_name_of(tag) + "Api"];
    lines.push_back("service " + class_name_of(tag) + "Api (" + tag + ") " + descriptions[tag]);
    for (const SchemaOperation& operation : operations) {
      lines.insert(lines.end(), operation.lines.begin(), operation.lines.end());
    }
  }
  Lines all;
  for (const auto& [name, lines] : by_class) all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

Lines schema_model_lines() {
  std::map<std::string, Lines> by_class;
  for (const auto& [name, schema] : at(at(schema_document(), "components"), "schemas").as_object()) {
    by_class[class_name_of(name)] = schema_model_lines(name, schema);
  }
  Lines all;
  for (const auto& [name, lines] : by_class) all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

// --- the generated tables, written the same way ---------------------------------------------

Lines generated_service_lines() {
  Lines lines;
  for (const ServiceDesc& service : api()) {
    lines.push_back("service " + std::string(service.class_name) + " (" + std::string(service.tag) + ") " +
                    std::string(service.description));
    for (const OperationDesc& operation : service.operations) {
      const std::string body = operation.body_model == nullptr
                                   ? std::string("-")
                                   : model_class(operation.body_model) + (operation.body_required ? " required" : "");
      lines.push_back("operation " + std::string(operation.name) + " (" + std::string(operation.operation_id) + ") " +
                      std::string(operation.http_method) + " " + std::string(operation.path) + " body " + body +
                      " success " + std::to_string(operation.success_status) + " model " +
                      model_class(operation.response_model) + " produces " + joined(operation.produces) + " summary " +
                      std::string(operation.summary));
      for (const ParamDesc& param : operation.params) {
        lines.push_back("  " + std::string(param.location == ParamLocation::path ? "path " : "query ") +
                        std::string(param.name) + ": " + std::string(param.type_text) +
                        (param.comma_separated ? " comma-separated" : "") + (param.required ? " required" : "") +
                        " enum " + joined(param.enum_values) + " format " + std::string(param.format) +
                        bounds_text(param.bounds) + " description " + std::string(param.description));
      }
      Lines answers;
      for (const ResponseDesc& response : operation.responses) {
        answers.push_back("  answer " + std::to_string(response.status) + " " + joined(response.media_types) +
                          " model " + model_class(response.model) + " description " +
                          std::string(response.description));
      }
      std::sort(answers.begin(), answers.end());
      lines.insert(lines.end(), answers.begin(), answers.end());
    }
  }
  return lines;
}

Lines generated_model_lines() {
  Lines lines;
  for (const ModelDesc& model : models()) {
    lines.push_back("model " + std::string(model.class_name) + " (" + std::string(model.schema_name) + ") required " +
                    (model.declares_required ? "declared" : "undeclared") + joined(model.required));
    for (const FieldDesc& field : model.fields) {
      lines.push_back("  field " + std::string(field.name) + ": " + std::string(field.swagger_type) +
                      (field.required ? " required" : "") + " enum " + joined(field.enum_values) + " format " +
                      std::string(field.format) + bounds_text(field.bounds) + " description " +
                      std::string(field.description));
    }
  }
  return lines;
}

// Equal line lists; otherwise the lines that the generated tables lack ("missing") or hold
// beyond the schema ("extra"), or the first line out of order.
::testing::AssertionResult same_lines(const Lines& generated, const Lines& expected) {
  if (generated == expected) return ::testing::AssertionSuccess();
  std::multiset<std::string> missing(expected.begin(), expected.end());
  Lines extra;
  for (const std::string& line : generated) {
    const auto found = missing.find(line);
    if (found == missing.end()) {
      extra.push_back(line);
    } else {
      missing.erase(found);
    }
  }
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  for (const std::string& line : missing) failure << "\nmissing: " << line;
  for (const std::string& line : extra) failure << "\nextra:   " << line;
  if (missing.empty() && extra.empty()) {
    const auto differ = std::mismatch(generated.begin(), generated.end(), expected.begin());
    failure << "\nout of order at: " << *differ.first << "\nexpected: " << *differ.second;
  }
  return failure;
}

// --- the checks ---------------------------------------------------------------------------

TEST(RealCatalogueTest, ApiVersionIsTheSchemasVersion) {
  EXPECT_EQ(API_VERSION, at(at(schema_document(), "info"), "version").as_string());
}

// One service per resource group, one operation per path and method with its parameters
// (path parameters first) and answers, in the order the catalogue walks them.
TEST(RealCatalogueTest, ServicesAndOperationsAreTheSchemas) {
  const Lines expected = schema_service_lines();
  EXPECT_TRUE(same_lines(generated_service_lines(), expected));
  // The schema is not empty, so the comparison above compared something.
  EXPECT_GT(std::count_if(expected.begin(), expected.end(),
                          [](const std::string& line) { return line.starts_with("  query "); }),
            0);
}

// One model per schema component, with its fields in schema order, their types and
// which of them are required.
TEST(RealCatalogueTest, ModelsAndFieldsAreTheSchemas) {
  const Lines expected = schema_model_lines();
  EXPECT_TRUE(same_lines(generated_model_lines(), expected));
  EXPECT_GT(std::count_if(expected.begin(), expected.end(),
                          [](const std::string& line) { return line.starts_with("  field "); }),
            0);
}

// The models that a field names are the generated models of that name, so the catalogue
// reaches nested body models through them.
TEST(RealCatalogueTest, NestedModelsPointAtTheirModel) {
  for (const ModelDesc& model : models()) {
    for (const FieldDesc& field : model.fields) {
      if (field.value_type != ValueType::model) {
        EXPECT_EQ(field.model, nullptr) << model.class_name << "." << field.name;
        continue;
      }
      ASSERT_NE(field.model, nullptr) << model.class_name << "." << field.name;
      EXPECT_EQ(find_model(field.model->class_name), field.model) << model.class_name << "." << field.name;
      EXPECT_TRUE(field.swagger_type.find(field.model->class_name) != std::string_view::npos) << field.swagger_type;
    }
  }
}

// Request bodies are the models named "data_" + operationId, JSON answers those named
// "response_" + operationId.
TEST(RealCatalogueTest, BodyAndAnswerModelsAreNamedAfterTheirOperation) {
  for (const ServiceDesc& service : api()) {
    for (const OperationDesc& operation : service.operations) {
      const std::string id(operation.operation_id);
      if (operation.body_model != nullptr) {
        EXPECT_EQ(operation.body_model->class_name, "Data" + class_name_of(id));
        EXPECT_EQ(operation.body_param_name, "body");
      } else {
        EXPECT_EQ(operation.body_param_name, "");
      }
      if (operation.response_model != nullptr) {
        EXPECT_EQ(operation.response_model->class_name, "Response" + class_name_of(id));
      }
      EXPECT_EQ(operation.name, id + std::string(kOperationSuffix));
    }
  }
}

TEST(RealCatalogueTest, FileAnswersDeclareTheirMediaTypes) {
  const std::set<std::string> csv = {
      "reports_audit_list",        "reports_backups_list",          "reports_protected_resources_list",
      "reports_snapshots_list",    "reports_usage_anonymized_list", "reports_usage_list",
      "backups_list_logs",         "recoveries_list_logs",          "settings_cleanup_list_logs",
      "settings_tagscan_list_logs"};
  std::set<std::string> found;
  for (const ServiceDesc& service : api()) {
    for (const OperationDesc& operation : service.operations) {
      const auto has = [&](std::string_view type) {
        return std::find(operation.produces.begin(), operation.produces.end(), type) != operation.produces.end();
      };
      if (has("text/csv")) found.insert(std::string(operation.operation_id));
      if (operation.operation_id == "system_support_logs_list") {
        EXPECT_TRUE(has("application/zip"));
      }
    }
  }
  EXPECT_EQ(found, csv);
}

TEST(RealCatalogueTest, EveryDocstringHasTheParsedLayout) {
  const std::vector<std::string> problems = codegen::testing::catalogue_docstring_problems(api(), models());
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace vellox::api
