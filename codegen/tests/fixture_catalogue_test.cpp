// The tables generated from the fixture schema.
#include <gtest/gtest.h>

#include <algorithm>

#include "codegen/tests/docstring_format.h"
#include "generated/hand_written_runtime/catalogue.h"

namespace vellox::api {
namespace {

// Keeps the span's own order, so the comparison below checks the catalogue's ordering and not just
// which services exist.
std::vector<std::string> class_names(std::span<const ServiceDesc> services) {
  std::vector<std::string> names;
  for (const ServiceDesc& service : services) names.emplace_back(service.class_name);
  return names;
}

TEST(FixtureCatalogueTest, ServicesInCharacterCodeOrder) {
  // In character-code order the digit '3' sorts before 'y', which puts "S3RepositoriesApi" ahead
  // of "SystemApi".
  EXPECT_EQ(class_names(api()), (std::vector<std::string>{"AccountsApi", "PoliciesApi", "ReportsApi",
                                                          "S3RepositoriesApi", "SystemApi", "TokenApi"}));
  EXPECT_EQ(API_VERSION, "3.2");
  const ServiceDesc* policies = find_service("PoliciesApi");
  ASSERT_NE(policies, nullptr);
  std::vector<std::string> operations;
  for (const OperationDesc& operation : policies->operations) operations.emplace_back(operation.name);
  EXPECT_EQ(operations,
            (std::vector<std::string>{"policies_create_with_http_info", "policies_delete_with_http_info",
                                      "policies_list_with_http_info", "policies_run_create_with_http_info"}));
  // The lookup is exact in case: a lower-case first letter finds nothing.
  EXPECT_EQ(find_service("policiesApi"), nullptr);
}

TEST(FixtureCatalogueTest, ModelsSortedWithFieldsInSchemaOrder) {
  const auto all = models();
  // Models must be ordered by `class_name` alone, while each model's fields below stay in the
  // schema's property order.
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                             [](const ModelDesc& a, const ModelDesc& b) { return a.class_name < b.class_name; }));
  const ModelDesc* policy = find_model("DataPoliciesCreate");
  ASSERT_NE(policy, nullptr);
  std::vector<std::pair<std::string, std::string>> fields;
  for (const FieldDesc& field : policy->fields) fields.emplace_back(field.name, field.swagger_type);
  EXPECT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{{"name", "str"},
                                                                      {"priority", "int"},
                                                                      {"ratio", "float"},
                                                                      {"enabled", "bool"},
                                                                      {"mode", "str"},
                                                                      {"tags", "list[str]"},
                                                                      {"matrix", "list[list[int]]"},
                                                                      {"schedule", "DataPoliciesCreateSchedule"},
                                                                      {"targets", "list[DataPoliciesCreateTargets]"},
                                                                      {"secret_access_key", "str"},
                                                                      {"note", "str"}}));
  // Only "name" and "mode" are required, listed in field order, although "mode" is the fifth
  // field.
  EXPECT_TRUE(policy->declares_required);
  EXPECT_EQ(std::vector<std::string_view>(policy->required.begin(), policy->required.end()),
            (std::vector<std::string_view>{"name", "mode"}));
  // The indexes follow the expected list above: 6 is "matrix", 7 "schedule", 8 "targets", 4
  // "mode", 10 "note" and 9 "secret_access_key".
  const FieldDesc& matrix = policy->fields[6];
  // "list[list[int]]" gives depth 2 and, once both lists are peeled off, the element type integer.
  EXPECT_EQ(matrix.list_depth, 2);
  EXPECT_EQ(matrix.value_type, ValueType::integer);
  const FieldDesc& schedule = policy->fields[7];
  // A nested field points at the same descriptor that `find_model` returns, so the pointers
  // compare equal.
  EXPECT_EQ(schedule.model, find_model("DataPoliciesCreateSchedule"));
  EXPECT_EQ(policy->fields[8].model, find_model("DataPoliciesCreateTargets"));
  EXPECT_EQ(std::vector<std::string_view>(policy->fields[4].enum_values.begin(), policy->fields[4].enum_values.end()),
            (std::vector<std::string_view>{"fast", "safe"}));
  EXPECT_TRUE(policy->fields[10].setter_docstring.empty());  // "note" has no description
  EXPECT_FALSE(find_model("DataPoliciesCreateWindow")->declares_required);
}

TEST(FixtureCatalogueTest, OperationsKeepWhatTheRequestNeeds) {
  const OperationDesc* run = find_operation(*find_service("PoliciesApi"), "policies_run_create_with_http_info");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->http_method, "POST");
  EXPECT_EQ(run->path, "/policies/{policy_id}/run/");
  // The request body is not one of `params`: the two entries are the path parameter first and then
  // the query flag, while the body has its own name and model.
  ASSERT_EQ(run->params.size(), 2u);
  EXPECT_EQ(run->params[0].location, ParamLocation::path);
  EXPECT_EQ(run->params[1].name, "dry_run");
  EXPECT_EQ(run->body_param_name, "body");
  EXPECT_EQ(run->body_model, find_model("DataPoliciesRunCreate"));
  EXPECT_FALSE(run->body_required);
  EXPECT_EQ(run->response_model, find_model("ResponsePoliciesRunCreate"));

  const OperationDesc* audit = find_operation(*find_service("ReportsApi"), "reports_audit_list_with_http_info");
  ASSERT_NE(audit, nullptr);
  EXPECT_EQ(std::vector<std::string_view>(audit->produces.begin(), audit->produces.end()),
            (std::vector<std::string_view>{"application/json", "text/csv"}));
  std::vector<int> statuses;
  for (const ResponseDesc& response : audit->responses) statuses.push_back(response.status);
  // Responses are kept in ascending status order, including the error statuses that have no model.
  EXPECT_EQ(statuses, (std::vector<int>{200, 400, 401, 404}));

  const OperationDesc* logs = find_operation(*find_service("SystemApi"), "system_support_logs_list_with_http_info");
  ASSERT_NE(logs, nullptr);
  // An operation without a response model documents its return as None.
  EXPECT_EQ(logs->response_model, nullptr);
  EXPECT_EQ(logs->produces.front(), "application/zip");
  EXPECT_NE(logs->docstring.find("\n:return: None"), std::string_view::npos);
}

TEST(FixtureCatalogueTest, DocstringsCarryDescriptionsForTheParser) {
  const OperationDesc* list = find_operation(*find_service("PoliciesApi"), "policies_list_with_http_info");
  // Each parameter line has the form ":param <type> <name>: <description>" and sits between
  // newlines.
  EXPECT_NE(list->docstring.find("\n:param list[str] tags: Filter by tags\n"), std::string_view::npos);
  const OperationDesc* run = find_operation(*find_service("PoliciesApi"), "policies_run_create_with_http_info");
  // The summary and description are joined with "<br/>" and end with the lint suffix; on failure
  // the whole docstring is printed.
  EXPECT_NE(run->docstring.find("\nStarts the policy.<br/>It runs in the background.  # noqa: E501\n"),
            std::string_view::npos)
      << run->docstring;
  EXPECT_NE(run->docstring.find("\n:param str policy_id: Policy ID (required)\n"), std::string_view::npos);
  // A body parameter without a description still gets its line, ending right after the colon.
  EXPECT_NE(run->docstring.find("\n:param DataPoliciesRunCreate body:\n"), std::string_view::npos);
  const OperationDesc* account = find_operation(*find_service("AccountsApi"), "accounts_retrieve_with_http_info");
  // Non-ASCII bytes of a description are kept as they are in the docstring.
  EXPECT_NE(account->docstring.find("account\xe2\x80\x99s ID"), std::string_view::npos);
  const FieldDesc& secret = find_model("DataPoliciesCreate")->fields[9];
  // In the C++ literal each `\"` and `\\` is one character, so the setter docstring holds a plain
  // quote and a single backslash, unescaped.
  EXPECT_NE(secret.setter_docstring.find("Secret key of the \"backup\" account \\ role  # noqa: E501"),
            std::string_view::npos);
}

TEST(FixtureCatalogueTest, EveryDocstringHasTheParsedLayout) {
  // All services and all models are checked together, and on failure every problem found is
  // printed.
  const std::vector<std::string> problems = codegen::testing::catalogue_docstring_problems(api(), models());
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

}  // namespace
}  // namespace vellox::api

namespace vellox::api {
namespace {

// The layout check itself notices a broken docstring.
TEST(FixtureCatalogueTest, LayoutCheckCatchesFaults) {
  const OperationDesc& good = *find_operation(*find_service("PoliciesApi"), "policies_run_create_with_http_info");
  // Every fault case starts from a docstring that passes, so a reported problem can only come from
  // the edit.
  ASSERT_TRUE(codegen::testing::operation_docstring_problems(good).empty());
  const std::string docstring(good.docstring);
  // Each pair is the text to find and what replaces it, for example turning the required
  // parameter's "Policy ID (required)" into "Policy ID".
  const std::pair<std::string, std::string> faults[] = {
      {"Policy ID (required)", "Policy ID"},       // marker lost
      {"  # noqa: E501\n\nStarts", "\n\nStarts"},  // suffix lost on the summary
      {":param async bool\n", ""},                 // async line lost
      {":return: ResponsePoliciesRunCreate", ":return: None"},
  };
  for (const auto& [from, to] : faults) {
    std::string broken = docstring;
    const auto at = broken.find(from);
    // Fails if a fault text no longer occurs, so a case cannot pass without actually breaking
    // anything.
    ASSERT_NE(at, std::string::npos) << from;
    // Only the first occurrence is replaced.
    broken.replace(at, from.size(), to);
    // The broken text goes into a copy of the descriptor, so the catalogue's own entry stays
    // unchanged for later cases.
    OperationDesc copy = good;
    copy.docstring = broken;
    EXPECT_FALSE(codegen::testing::operation_docstring_problems(copy).empty()) << from;
  }
}

}  // namespace
}  // namespace vellox::api
