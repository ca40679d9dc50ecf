// The TLS module is loaded by the first request only. Its own executable: the process must not
// have sent anything before.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "generated/hand_written_runtime/service.h"
#include "generated/hand_written_runtime/tls_module_loader.h"
#include "generated/tests/fixture_catalogue.h"
#include "tests/support/https_test_server.h"

namespace vellox::api {
namespace {

bool tls_module_in_process() {
  void* handle = dlopen(http::TLS_MODULE_FILE_NAME, RTLD_NOW | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  dlclose(handle);
  return true;
}

TEST(LazyLoadingTest, TheTlsModuleIsLoadedByTheFirstRequestOnly) {
  ASSERT_FALSE(tls_module_in_process());
  vellox::test::HttpsTestServer server;
  ApiClient client(Configuration{server.base_url(), false});
  const Service service(client, testing::service("PoliciesApi"));
  // Building models and refusing a call sends nothing and loads nothing.
  const Model body(testing::model("DataPoliciesRunCreate"), {{"reason", std::string("x")}});
  EXPECT_ANY_THROW(service.call("policies_run_create_with_http_info", {{"body", body}}));
  EXPECT_FALSE(http::tls_module_loaded());
  EXPECT_FALSE(tls_module_in_process());

  service.call("policies_run_create_with_http_info", {{"policy_id", std::string("p")}, {"body", body}});
  EXPECT_TRUE(http::tls_module_loaded());
  EXPECT_TRUE(tls_module_in_process());
}

}  // namespace
}  // namespace vellox::api
