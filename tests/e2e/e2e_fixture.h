#pragma once
// One HTTPS test server per test suite, a fresh working directory per test, and the
// command lines that reach that server.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "generated/hand_written_runtime/catalogue.h"
#include "src/json/json.h"
#include "tests/e2e/program_run.h"
#include "tests/support/https_test_server.h"

namespace vellox::e2e {

using vellox::test::HeaderList;
using vellox::test::RecordedRequest;
using vellox::test::Reply;

inline Reply reply(int status, std::string content_type, std::string body, HeaderList headers = {}) {
  return vellox::test::make_reply(status, std::move(content_type), std::move(body), std::move(headers));
}

// "{media_type}; version=API_VERSION", the Accept value the program sends.
inline std::string accept_of(const std::string& media_type) {
  return media_type + "; version=" + std::string(vellox::api::API_VERSION);
}

// The record as the program writes it for a successful answer.
inline std::string record_text(const std::string& content_type, const std::string& response_json, int status) {
  return "{\n    \"content_type\": \"" + content_type + "\",\n    \"response\": " + response_json +
         ",\n    \"status\": " + std::to_string(status) + "\n}";
}

class ServerSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = std::make_unique<vellox::test::HttpsTestServer>(); }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    server_->set_handler(nullptr);
    seen_ = server_->request_count();
  }

  // The command with the connection options that reach the test server (its certificate
  // is self-signed, so verification is off), a short time-out, and a token when `auth`.
  static std::vector<std::string> command(const std::string& name, std::vector<std::string> extra = {},
                                          bool auth = true) {
    std::vector<std::string> arguments{name, "--host", server_->host(), "--skip_ssl_verification", "--request_timeout",
                                       "5"};
    if (auth) {
      arguments.push_back("--access_token");
      arguments.push_back("tok-123");
    }
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
  }

  // Requests the server received during this test.
  std::vector<RecordedRequest> requests() const {
    std::vector<RecordedRequest> all = server_->requests();
    return std::vector<RecordedRequest>(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
  }

  // The single request of this test; fails the test when there is not exactly one.
  RecordedRequest only_request() const {
    const std::vector<RecordedRequest> got = requests();
    EXPECT_EQ(got.size(), 1u);
    return got.empty() ? RecordedRequest{} : got.front();
  }

  static std::unique_ptr<vellox::test::HttpsTestServer> server_;
  std::size_t seen_ = 0;
  WorkingDirectory dir_;
};

inline std::unique_ptr<vellox::test::HttpsTestServer> ServerSuite::server_;

// The record on standard error read back as JSON (fails the test when it does not read).
inline json::Value record_of(const ProgramRun& run) {
  try {
    return json::parse(run.err);
  } catch (const std::exception& error) {
    ADD_FAILURE() << "standard error is no JSON record: " << error.what() << "\n" << run.err;
    return json::Value();
  }
}

}  // namespace vellox::e2e
