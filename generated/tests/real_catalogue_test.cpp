// The client generated from the shipped schema, generated/vellox_api.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "docstring_format.h"
#include "generated/runtime/catalogue.h"
#include "support/child_process.h"

namespace vellox::api {
namespace {

TEST(RealCatalogueTest, TwentyServicesInCharacterCodeOrder) {
  std::vector<std::string> names;
  for (const ServiceDesc& service : api()) names.emplace_back(service.class_name);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "AccountsApi", "AgentsApi", "AlertsApi", "BackupsApi", "DelegatesApi", "ExploreSessionsApi",
                       "FreezerApi", "PoliciesApi", "RecoveriesApi", "RegionsApi", "ReportsApi",
                       "ResourceControlApi", "S3RepositoriesApi", "ScheduledReportsApi", "SchedulesApi",
                       "SettingsApi", "SystemApi", "TokenApi", "UsersApi", "WorkersApi"}));
  EXPECT_EQ(API_VERSION, "3.2");
}

TEST(RealCatalogueTest, ModelsAreTheRequestBodiesAndAnswers) {
  const auto all = models();
  EXPECT_EQ(all.size(), 174u);
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                             [](const ModelDesc& a, const ModelDesc& b) { return a.class_name < b.class_name; }));
  const auto data = std::count_if(all.begin(), all.end(), [](const ModelDesc& m) { return m.class_name.starts_with("Data"); });
  const auto response =
      std::count_if(all.begin(), all.end(), [](const ModelDesc& m) { return m.class_name.starts_with("Response"); });
  EXPECT_EQ(data, 86);
  EXPECT_EQ(response, 88);
}

// Python reads the schema on its own and lists the operationIds; the generated client
// must hold exactly those, each once, sorted within its service.
TEST(RealCatalogueTest, EveryOperationOfTheSchemaIsGenerated) {
  const std::string script =
      "import json, sys\n"
      "doc = json.load(open(sys.argv[1], encoding='utf-8'))\n"
      "print('\\n'.join(sorted(op['operationId'] for item in doc['paths'].values() for op in item.values())))\n";
  const auto python = vellox::test::run_child_process(
      VELLOX_PYTHON, {"-c", script, std::string(VELLOX_SOURCE_DIR) + "/generated/vellox_api.json"});
  ASSERT_TRUE(python.exited && python.exit_status == 0) << python.standard_error;
  std::vector<std::string> expected;
  std::istringstream lines(python.standard_output);
  for (std::string line; std::getline(lines, line);) expected.push_back(line + "_with_http_info");

  std::vector<std::string> generated;
  for (const ServiceDesc& service : api()) {
    EXPECT_TRUE(std::is_sorted(service.operations.begin(), service.operations.end(),
                               [](const OperationDesc& a, const OperationDesc& b) { return a.name < b.name; }))
        << service.class_name;
    for (const OperationDesc& operation : service.operations) {
      generated.emplace_back(operation.name);
      EXPECT_TRUE(operation.name.starts_with(std::string(service.tag) + "_")) << operation.name;
    }
  }
  std::sort(generated.begin(), generated.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(generated, expected);
  EXPECT_GE(generated.size(), 120u);
}

TEST(RealCatalogueTest, FileAnswersDeclareTheirMediaTypes) {
  const std::set<std::string> csv = {"reports_audit_list", "reports_backups_list", "reports_protected_resources_list",
                                     "reports_snapshots_list", "reports_usage_anonymized_list", "reports_usage_list",
                                     "backups_list_logs", "recoveries_list_logs", "settings_cleanup_list_logs",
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
