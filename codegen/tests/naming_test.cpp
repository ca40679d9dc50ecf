#include "codegen/naming.h"

#include <gtest/gtest.h>

namespace vellox::codegen {
namespace {

TEST(NamingTest, CamelCaseOfSchemaNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"data_policies_create", "DataPoliciesCreate"},
      {"data_policies_create_schedule", "DataPoliciesCreateSchedule"},
      {"response_s3_repositories_list", "ResponseS3RepositoriesList"},
      {"s3_repositories", "S3Repositories"},
      {"token", "Token"},
  };
  for (const auto& [snake, camel] : cases) EXPECT_EQ(camel_case(snake), camel) << snake;
  EXPECT_EQ(service_class_name("explore_sessions"), "ExploreSessionsApi");
  EXPECT_EQ(operation_name("policies_list"), "policies_list_with_http_info");
}

// The command name removes every "_with_http_info" of the operation name in one pass from
// left to right, so an operationId can give the command of another operation.
TEST(NamingTest, CommandNameOfOperations) {
  const std::pair<const char*, const char*> cases[] = {
      {"policies_list", "policies_list"},
      {"things_with_http_info_list", "things_list"},
      {"jobs_with_http_info_with_http_info_run", "jobs_run"},
      {"jobs_with_with_http_info_http_info", "jobs_with_http_info"},
  };
  for (const auto& [operation_id, command] : cases) EXPECT_EQ(command_name(operation_id), command) << operation_id;
}

TEST(NamingTest, SnakeCase) {
  for (const char* good : {"a", "policy_id", "s3_bucket", "page_size"}) EXPECT_TRUE(is_snake_case(good)) << good;
  for (const char* bad : {"", "Policy", "policyId", "_a", "a_", "a__b", "3a", "a-b", "a b"}) {
    EXPECT_FALSE(is_snake_case(bad)) << bad;
  }
}

}  // namespace
}  // namespace vellox::codegen
