// The running vellox_demo_server over HTTPS: its certificate, the refusals a strict
// server gives, file answers, large reports, and a clean stop.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "demo/tests/demo_server_process.h"
#include "generated/hand_written_runtime/catalogue.h"
#include "src/json/json.h"
#include "tests/support/self_signed_certificate.h"

namespace vellox::demo::test {
namespace {

const std::string kAccept = "application/json; version=" + std::string(api::API_VERSION);

std::string settings_file() { return std::string(VELLOX_SOURCE_DIR) + "/demo/demo_server.cfg"; }

std::unique_ptr<httplib::SSLClient> client_for(const DemoServerProcess& server) {
  auto client = std::make_unique<httplib::SSLClient>("127.0.0.1", server.port());
  client->set_ca_cert_path(server.certificate_path().c_str());
  client->enable_server_certificate_verification(true);
  return client;
}

std::string sign_in(httplib::SSLClient& client, const std::string& user, const std::string& password) {
  const auto answer =
      client.Post("/api/token/", {{"Accept", kAccept}},
                  R"({"username": ")" + user + R"(", "password": ")" + password + "\"}", "application/json");
  if (!answer || answer->status != 200) return {};
  return json::parse(answer->body).find("access_token")->as_string();
}

TEST(DemoServerProgram, ServesTheStrictApiOverVerifiedHttps) {
  const std::string access_log =
      (std::filesystem::temp_directory_path() / ("vellox-demo-access-" + std::to_string(::getpid()) + ".log")).string();
  DemoServerProcess server({"--user", "tester", "--password", "pw-1"}, access_log);
  ASSERT_TRUE(std::filesystem::is_regular_file(server.certificate_path()));
  auto client = client_for(server);

  // The certificate verifies for 127.0.0.1, and the sign-in comes from the options.
  EXPECT_TRUE(sign_in(*client, "tester", "wrong").empty());
  const std::string token = sign_in(*client, "tester", "pw-1");
  ASSERT_FALSE(token.empty()) << "no token over a verified connection (verify result "
                              << client->get_openssl_verify_result() << ")";
  const httplib::Headers authorised{{"Accept", kAccept}, {"Authorization", "Bearer " + token}};

  const auto no_token = client->Get("/api/policies/", {{"Accept", kAccept}});
  ASSERT_TRUE(no_token);
  EXPECT_EQ(no_token->status, 401);

  const auto old_version = client->Get(
      "/api/policies/", {{"Accept", "application/json; version=1.0"}, {"Authorization", "Bearer " + token}});
  ASSERT_TRUE(old_version);
  EXPECT_EQ(old_version->status, 406);

  const auto bad_body = client->Post("/api/users/", authorised,
                                     R"({"username": "x", "email": "x@example.com", "password": "p", "role": "boss"})",
                                     "application/json");
  ASSERT_TRUE(bad_body);
  EXPECT_EQ(bad_body->status, 400);
  const json::Value refusal = json::parse(bad_body->body);
  EXPECT_EQ(refusal.find("errors")->as_array().front().find("field")->as_string(), "role") << bad_body->body;

  const auto unknown = client->Get("/api/accounts/404/", authorised);
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 404);

  const auto report = client->Get(
      "/api/reports/usage/",
      {{"Accept", "text/csv; version=" + std::string(api::API_VERSION)}, {"Authorization", "Bearer " + token}});
  ASSERT_TRUE(report);
  EXPECT_EQ(report->status, 200);
  EXPECT_EQ(report->get_header_value("Content-Type"), "text/csv");
  EXPECT_EQ(report->get_header_value("Content-Disposition").rfind("attachment; filename=\"usage_report_", 0), 0U);
  EXPECT_EQ(report->body.rfind("date,account,protected_resources,", 0), 0U);

  const auto archive = client->Get("/api/system/support_logs/", authorised);
  ASSERT_TRUE(archive);
  EXPECT_EQ(archive->status, 200);
  EXPECT_EQ(archive->get_header_value("Content-Type"), "application/zip");
  EXPECT_EQ(archive->body.substr(0, 4), std::string("PK\x03\x04", 4));
  EXPECT_NE(archive->get_header_value("Content-Disposition").find(".zip\""), std::string::npos);

  const std::string folder = std::filesystem::path(server.certificate_path()).parent_path().string();
  EXPECT_EQ(server.stop(), 0);
  EXPECT_FALSE(std::filesystem::exists(folder)) << "the certificate's folder is left behind";

  // The access log names the requests, never a token or the password.
  std::ifstream log_stream(access_log);
  const std::string log((std::istreambuf_iterator<char>(log_stream)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("GET /api/accounts/404/ 404"), std::string::npos) << log;
  EXPECT_EQ(log.find(token), std::string::npos) << log;
  EXPECT_EQ(log.find("pw-1"), std::string::npos) << log;
  std::filesystem::remove(access_log);
}

TEST(DemoServerProgram, LargeReportsAndAGivenCertificate) {
  vellox::test::SelfSignedCertificate identity;
  DemoServerProcess server({"--config", settings_file(), "--cert", identity.certificate_path(), "--key",
                            identity.key_path(), "--csv-report-bytes", "3000000"});
  EXPECT_EQ(server.certificate_path(), identity.certificate_path());
  auto client = client_for(server);

  std::ifstream stream(settings_file());
  std::string line;
  std::string user;
  std::string password;
  while (std::getline(stream, line)) {
    if (line.rfind("user = ", 0) == 0) user = line.substr(7);
    if (line.rfind("password = ", 0) == 0) password = line.substr(11);
  }
  const std::string token = sign_in(*client, user, password);
  ASSERT_FALSE(token.empty()) << "the sign-in of demo_server.cfg is refused";

  const auto report = client->Get(
      "/api/reports/audit/",
      {{"Accept", "text/csv; version=" + std::string(api::API_VERSION)}, {"Authorization", "Bearer " + token}});
  ASSERT_TRUE(report);
  EXPECT_EQ(report->status, 200);
  EXPECT_GE(report->body.size(), 3000000U);
  EXPECT_LT(report->body.size(), 3000000U + (1U << 19));
  EXPECT_EQ(report->body.rfind("time,username,action,object,detail\r\n", 0), 0U);
  EXPECT_EQ(report->body.substr(report->body.size() - 2), "\r\n");
  EXPECT_EQ(server.stop(), 0);
}

TEST(DemoServerProgram, ReadyReportsAreMadeOnceAndSentWithTheirLength) {
  const std::vector<std::string> common{"--config", settings_file(),      "--user", "tester", "--password",
                                        "pw-1",     "--csv-report-bytes", "1000000"};
  std::vector<std::string> ready_arguments = common;
  ready_arguments.push_back("--ready-reports");
  DemoServerProcess streaming(common);
  DemoServerProcess ready(ready_arguments);
  const httplib::Headers accept{{"Accept", "text/csv; version=" + std::string(api::API_VERSION)}};
  auto report = [&](DemoServerProcess& server) {
    auto client = client_for(server);
    httplib::Headers headers = accept;
    headers.emplace("Authorization", "Bearer " + sign_in(*client, "tester", "pw-1"));
    return client->Get("/api/reports/audit/", headers);
  };
  const auto streamed = report(streaming);
  const auto first = report(ready);
  const auto second = report(ready);
  ASSERT_TRUE(streamed && first && second);
  EXPECT_FALSE(streamed->has_header("Content-Length"));
  EXPECT_EQ(first->get_header_value("Content-Length"), std::to_string(first->body.size()));
  EXPECT_GE(first->body.size(), 1000000U);
  EXPECT_GE(streamed->body.size(), 1000000U);
  // The same layout as a streamed report (the two servers' clocks may differ in the rows).
  EXPECT_EQ(first->body.substr(0, first->body.find("\r\n")), streamed->body.substr(0, streamed->body.find("\r\n")));
  EXPECT_TRUE(second->body == first->body);
  EXPECT_EQ(streaming.stop(), 0);
  EXPECT_EQ(ready.stop(), 0);
}

TEST(DemoServerProgram, ListensOnTheGivenPort) {
  // A port that was free a moment ago.
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(probe, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const int port = ntohs(address.sin_port);
  ::close(probe);
  DemoServerProcess server({"--config", settings_file(), "--port", std::to_string(port)});
  EXPECT_EQ(server.port(), port);
  auto client = client_for(server);
  const auto answer = client->Get("/api/system/info/", {{"Accept", kAccept}});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 401);
  // A second server cannot take the same port.
  EXPECT_THROW(DemoServerProcess({"--config", settings_file(), "--port", std::to_string(port)}), std::runtime_error);
}

TEST(DemoServerProgram, RefusesAnUnusableCommandLine) {
  EXPECT_THROW(DemoServerProcess({"--port", "none"}), std::runtime_error);
  EXPECT_THROW(DemoServerProcess({"--config", "/nonexistent/demo_server.cfg"}), std::runtime_error);
}

}  // namespace
}  // namespace vellox::demo::test
