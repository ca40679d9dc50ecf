// Operation calls against the HTTPS test server, with the client generated from the
// fixture schema.
#include <gtest/gtest.h>

#include <chrono>

#include "generated/hand_written_runtime/api_exception.h"
#include "generated/hand_written_runtime/service.h"
#include "generated/tests/fixture_catalogue.h"
#include "src/common/failures.h"
#include "src/json/json.h"
#include "tests/support/https_test_server.h"

namespace vellox::api {
namespace {

using testing::model;
using testing::service;
using vellox::test::HttpsTestServer;
using vellox::test::make_reply;
using vellox::test::RecordedRequest;
using vellox::test::Reply;

// Builds a client for the test server with two default headers that every call sends, which the
// first test checks on the wire. Verification is off by default because the test server's
// certificate is self-signed, and the verification test later in this file shows such a server is
// refused when it is on.
ApiClient client_for(const HttpsTestServer& server, bool verify_ssl = false) {
  ApiClient client(Configuration{server.base_url(), verify_ssl});
  client.default_headers = {{"Accept", "application/json; version=3.2"}, {"Authorization", "Bearer t0k3n"}};
  return client;
}

TEST(ServiceCallTest, SendsMethodPathQueryHeadersAndJsonBody) {
  HttpsTestServer server;
  server.set_handler(
      [](const RecordedRequest&) { return make_reply(201, "application/json", "{\"job_id\": \"j1\"}"); });
  const ApiClient client = client_for(server);
  // A Service pairs the client with one service description from the fixture catalogue, and call()
  // finds the operation by its name, checks every argument and only then sends the request.
  const Service policies(client, service("PoliciesApi"));
  const Model body(model("DataPoliciesRunCreate"),
                   {{"resources", std::vector<std::string>{"vm-1", "vm 2"}}, {"reason", std::string("caf\xc3\xa9")}});

  // The path value holds a space, a slash and a question mark, which must reach the server as one
  // encoded segment. "True" is a boolean given as text. The two underscore options shape the call
  // and are not sent: a time-out in seconds given as text, and _preload_content false, which is
  // accepted while true is refused in the refusal test.
  const ApiResult result = policies.call("policies_run_create_with_http_info", {{"policy_id", std::string("a b/c?d")},
                                                                                {"dry_run", std::string("True")},
                                                                                {"body", body},
                                                                                {"_request_timeout", std::string("30")},
                                                                                {"_preload_content", false}});

  EXPECT_EQ(result.status, 201);
  ASSERT_EQ(server.request_count(), 1u);
  const RecordedRequest request = server.requests().front();
  EXPECT_EQ(request.method, "POST");
  // The path value stays one segment: space, slash and question mark become %20, %2F and %3F, so
  // "a b/c?d" cannot add a segment or start the query.
  EXPECT_EQ(request.path, "/api/policies/a%20b%2Fc%3Fd/run/");
  // The boolean is sent in lower case whatever case it was given in ("True" becomes "true").
  EXPECT_EQ(request.query, "dry_run=true");
  EXPECT_EQ(request.header("Accept"), "application/json; version=3.2");
  EXPECT_EQ(request.header("Authorization"), "Bearer t0k3n");
  EXPECT_EQ(request.header("Content-Type"), "application/json");
  // The bodies are compared as parsed JSON, so key order and spacing do not matter, only the
  // values and the encoding of the non-ASCII text.
  EXPECT_EQ(json::parse(request.body),
            json::parse("{\"resources\": [\"vm-1\", \"vm 2\"], \"reason\": \"caf\\u00e9\"}"));
}

TEST(ServiceCallTest, QueryListsAreRepeatedKeysInDocumentedOrder) {
  HttpsTestServer server;
  const ApiClient client = client_for(server);
  const Service policies(client, service("PoliciesApi"));
  // The arguments are given in an order that differs from the order the query is expected in
  // below, so the test shows that the operation's parameter order decides, not the caller's.
  policies.call("policies_list_with_http_info", {{"verbose", std::string("yes")},
                                                 {"tags", std::vector<std::string>{"a", "b&c=d"}},
                                                 {"state", std::string("enabled")},
                                                 {"page", std::string("2")},
                                                 {"limit", std::string("010")},
                                                 {"name", std::string("")}});
  ASSERT_EQ(server.request_count(), 1u);
  const RecordedRequest request = server.requests().front();
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/api/policies/");
  // Expected order is page, name, state, tags, limit, verbose. The empty name is still sent as
  // "name=". Each list item repeats the key, with & and = escaped inside the item. "010" becomes
  // 10 and "yes" becomes true.
  EXPECT_EQ(request.query, "page=2&name=&state=enabled&tags=a&tags=b%26c%3Dd&limit=10&verbose=true");
  EXPECT_TRUE(request.body.empty());
  // A GET with no body sends no Content-Type at all.
  EXPECT_FALSE(request.has_header("Content-Type"));
}

TEST(ServiceCallTest, ReturnsTheRawBodyStatusAndHeaders) {
  HttpsTestServer server;
  // The length 14 is given explicitly because the text holds a NUL byte: without it the
  // constructor would stop at the NUL and keep only 11 bytes. The invalid byte and the NUL show
  // the body is returned as raw bytes, untouched.
  const std::string bytes("id,name\n1,\xff\0x\n", 14);
  server.set_handler([&](const RecordedRequest&) {
    return make_reply(200, "text/csv", bytes, {{"Content-Disposition", "attachment; filename=\"audit.csv\""}});
  });
  const ApiClient client = client_for(server);
  // This operation takes no parameters, so an empty argument list is enough.
  const ApiResult result = Service(client, service("ReportsApi")).call("reports_audit_list_with_http_info", {});
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(result.raw.status, 200);
  EXPECT_EQ(result.raw.data, bytes);
  // Header names are looked up without regard to case: "content-type" and "CONTENT-TYPE" both find
  // the header the server sent.
  EXPECT_TRUE(result.headers.has("content-type"));
  EXPECT_EQ(result.headers.get("CONTENT-TYPE"), "text/csv");
  EXPECT_EQ(result.headers.get("content-disposition"), "attachment; filename=\"audit.csv\"");
  EXPECT_FALSE(result.headers.has("x-missing"));
  // get() with a second argument returns that argument when the header is absent.
  EXPECT_EQ(result.headers.get("x-missing", "fallback"), "fallback");
}

TEST(ServiceCallTest, AnswerWithoutContentTypeHasNoSuchHeader) {
  HttpsTestServer server;
  // An empty content type makes the server send no Content-Type header, so the result must not
  // invent one.
  server.set_handler([](const RecordedRequest&) { return make_reply(200, "", "{}"); });
  const ApiClient client = client_for(server);
  const ApiResult result =
      Service(client, service("S3RepositoriesApi")).call("s3_repositories_list_with_http_info", {});
  EXPECT_FALSE(result.headers.has("Content-Type"));
  EXPECT_EQ(result.raw.data, "{}");
}

TEST(ServiceCallTest, NonSuccessAnswersRaiseApiException) {
  // Each status gets a fresh server, and SCOPED_TRACE names the status in any failure message.
  for (const int status : {400, 404, 500}) {
    SCOPED_TRACE(status);
    HttpsTestServer server;
    server.set_handler([status](const RecordedRequest&) {
      return make_reply(status, "application/json", "{\"detail\": \"Not found.\"}", {{"X-Trace", "abc"}});
    });
    const ApiClient client = client_for(server);
    try {
      Service(client, service("AccountsApi"))
          .call("accounts_retrieve_with_http_info", {{"account_id", std::string("42")}});
      // Reached only if call() returned normally, which for a non-2xx answer counts as a failure.
      ADD_FAILURE() << "no failure raised";
    } catch (const ApiException& error) {
      EXPECT_EQ(error.status, status);
      EXPECT_EQ(error.body, "{\"detail\": \"Not found.\"}");
      EXPECT_EQ(error.headers.get("x-trace"), "abc");
      // The exception's message must mention the numeric status, for example "404".
      EXPECT_NE(std::string(error.what()).find(std::to_string(status)), std::string::npos);
    }
  }
}

TEST(ServiceCallTest, RefusedValuesSendNothing) {
  struct Case {
    std::string name;
    std::string operation;
    // Arguments are built by a function when the case runs, so each case gets fresh CallArguments.
    std::function<CallArguments()> arguments;
    std::string expected_in_message;
  };
  const std::vector<Case> cases = {
      {"enum", "policies_list_with_http_info",
       [] {
         return CallArguments{{"state", std::string("paused")}};
       },
       "'paused' is not one of: enabled, disabled"},
      {"integer", "policies_list_with_http_info",
       [] {
         return CallArguments{{"limit", std::string("ten")}};
       },
       "parameter 'limit': 'ten' is not an integer"},
      {"boolean", "policies_list_with_http_info",
       [] {
         return CallArguments{{"verbose", std::string("often")}};
       },
       "'often' is not a boolean"},
      {"list for a single value", "policies_list_with_http_info",
       [] {
         return CallArguments{{"name", std::vector<std::string>{"a", "b"}}};
       },
       "a list is given"},
      {"unknown parameter", "policies_list_with_http_info",
       [] {
         return CallArguments{{"colour", std::string("x")}};
       },
       "unexpected parameter 'colour'"},
      {"missing path parameter", "policies_delete_with_http_info", [] { return CallArguments{}; },
       "required parameter 'policy_id'"},
      {"empty path parameter", "policies_delete_with_http_info",
       [] {
         return CallArguments{{"policy_id", std::string()}};
       },
       "parameter 'policy_id': an empty text"},
      {"missing required body", "policies_create_with_http_info", [] { return CallArguments{}; },
       "required parameter 'body'"},
      {"body of another model", "policies_create_with_http_info",
       [] {
         return CallArguments{{"body", Model(model("DataPoliciesRunCreate"), {})}};
       },
       "DataPoliciesCreate is expected"},
      {"missing required model field", "policies_create_with_http_info",
       [] {
         return CallArguments{{"body", Model(model("DataPoliciesCreate"), {{"mode", std::string("fast")}})}};
       },
       "'name' of DataPoliciesCreate"},
      {"non-numeric integer field", "policies_create_with_http_info",
       [] {
         return CallArguments{{"body", Model(model("DataPoliciesCreate"), {{"name", std::string("n")},
                                                                           {"mode", std::string("fast")},
                                                                           {"priority", std::string("high")}})}};
       },
       "'high' is not an integer"},
      {"time-out that is no number", "s3_repositories_list_with_http_info",
       [] {
         return CallArguments{{"_request_timeout", std::string("soon")}};
       },
       "'soon' is not a number"},
      {"time-out of zero", "s3_repositories_list_with_http_info",
       [] {
         // A time-out given as a number, not as text, is also checked: zero is refused as not
         // positive.
         return CallArguments{{"_request_timeout", 0.0}};
       },
       "not a positive number"},
      {"preloaded content", "s3_repositories_list_with_http_info",
       [] {
         return CallArguments{{"_preload_content", true}};
       },
       "_preload_content"},
      {"unknown operation", "policies_frobnicate_with_http_info", [] { return CallArguments{}; },
       "Unknown operation 'policies_frobnicate_with_http_info'"},
  };
  HttpsTestServer server;
  const ApiClient client = client_for(server);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A starts-with test: operations whose names begin with "s3_" belong to S3RepositoriesApi, all
    // others to PoliciesApi.
    const std::string service_name = c.operation.rfind("s3_", 0) == 0 ? "S3RepositoriesApi" : "PoliciesApi";
    try {
      Service(client, service(service_name)).call(c.operation, c.arguments());
      // Reached only when a case was accepted, which none should be.
      ADD_FAILURE() << "no failure raised";
    } catch (const vellox::InvalidValueError& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected_in_message), std::string::npos) << error.what();
    }
  }
  // One server serves all the cases, so a count of zero shows that no refused call sent anything,
  // whichever case it was.
  EXPECT_EQ(server.request_count(), 0u);
}

TEST(ServiceCallTest, OptionalBodyMayBeLeftOut) {
  HttpsTestServer server;
  const ApiClient client = client_for(server);
  // The run operation's body is optional: leaving it out still sends a POST, but with an empty
  // body.
  Service(client, service("PoliciesApi")).call("policies_run_create_with_http_info", {{"policy_id", std::string("p")}});
  ASSERT_EQ(server.request_count(), 1u);
  EXPECT_EQ(server.requests().front().method, "POST");
  EXPECT_TRUE(server.requests().front().body.empty());
  EXPECT_FALSE(server.requests().front().has_header("Content-Type"));
}

TEST(ServiceCallTest, DeleteWithoutBody) {
  HttpsTestServer server;
  server.set_handler([](const RecordedRequest&) { return make_reply(204, "", ""); });
  const ApiClient client = client_for(server);
  const ApiResult result = Service(client, service("PoliciesApi"))
                               .call("policies_delete_with_http_info", {{"policy_id", std::string("p1")}});
  EXPECT_EQ(result.status, 204);
  EXPECT_TRUE(result.raw.data.empty());
  ASSERT_EQ(server.request_count(), 1u);
  EXPECT_EQ(server.requests().front().method, "DELETE");
  EXPECT_EQ(server.requests().front().path, "/api/policies/p1/");
}

// A value is one path segment of its own: a value made only of dots is encoded, so that
// neither the HTTP layer nor the server resolves it as "this" or "the parent" segment.
TEST(ServiceCallTest, PathValuesAddressTheResourceTheyName) {
  // Only values made entirely of dots are encoded as %2E. Values that merely contain dots ("..a",
  // "a.b") pass as they are. In "./.." only the slash is encoded. A literal "%2E%2E" has its
  // percent signs encoded as %25, so it is never read as dots.
  const std::pair<std::string, std::string> cases[] = {
      {".", "/api/policies/%2E/"},
      {"..", "/api/policies/%2E%2E/"},
      {"....", "/api/policies/%2E%2E%2E%2E/"},
      {"./..", "/api/policies/.%2F../"},
      {"..a", "/api/policies/..a/"},
      {"a.b", "/api/policies/a.b/"},
      {"%2E%2E", "/api/policies/%252E%252E/"},
  };
  HttpsTestServer server;
  const ApiClient client = client_for(server);
  for (const auto& [value, path] : cases) {
    SCOPED_TRACE(value);
    // Counting before each call lets every iteration check exactly one new request and read it
    // with back().
    const std::size_t before = server.request_count();
    Service(client, service("PoliciesApi")).call("policies_delete_with_http_info", {{"policy_id", value}});
    ASSERT_EQ(server.request_count(), before + 1);
    EXPECT_EQ(server.requests().back().path, path);
  }
}

TEST(ServiceCallTest, SelfSignedServerIsRefusedWhileVerificationIsOn) {
  HttpsTestServer server;
  const ApiClient client = client_for(server, /*verify_ssl=*/true);
  try {
    // The self-signed test server fails verification during the handshake, before any HTTP request
    // exists.
    Service(client, service("S3RepositoriesApi")).call("s3_repositories_list_with_http_info", {});
    FAIL() << "no failure raised";
  } catch (const vellox::InvalidValueError& error) {
    FAIL() << "an invalid-value failure: " << error.what();
  } catch (const ApiException& error) {
    FAIL() << "an API failure: " << error.what();
  } catch (const std::runtime_error& error) {
    // The expected failure is a plain runtime_error naming the certificate, neither a value
    // refusal nor an API answer, both of which are caught above.
    EXPECT_NE(std::string(error.what()).find("certificate"), std::string::npos) << error.what();
  }
  // The handshake failed, so the server recorded no request.
  EXPECT_EQ(server.request_count(), 0u);
}

TEST(ServiceCallTest, VerificationOffReachesTheServerSilently) {
  HttpsTestServer server;
  const ApiClient client = client_for(server, /*verify_ssl=*/false);
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  // Output is captured around the call to show that turning verification off prints no warning to
  // stdout or stderr.
  const ApiResult result =
      Service(client, service("S3RepositoriesApi")).call("s3_repositories_list_with_http_info", {});
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result.status, 200);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "");
}

TEST(ServiceCallTest, UnreachableServerIsAPlainFailure) {
  int port = 0;
  {
    HttpsTestServer server;  // a port that was just free and is closed again
    port = server.port();
  }
  // The port was free and its server is closed again, so nothing listens there and the connection
  // itself fails.
  ApiClient client(Configuration{"https://127.0.0.1:" + std::to_string(port) + "/api/", false});
  // A failed connection is a runtime_error, since no HTTP answer exists to make an ApiException
  // from.
  EXPECT_THROW(Service(client, service("S3RepositoriesApi")).call("s3_repositories_list_with_http_info", {}),
               std::runtime_error);
}

TEST(ServiceCallTest, TimeOutBoundsTheWaitForAnAnswer) {
  HttpsTestServer server;
  server.set_handler([](const RecordedRequest&) {
    Reply reply;
    // The handler delays its answer by 20 s, far past the 1 s time-out given below.
    reply.delay = std::chrono::seconds(20);
    return reply;
  });
  const ApiClient client = client_for(server);
  const auto start = std::chrono::steady_clock::now();
  try {
    Service(client, service("S3RepositoriesApi"))
        .call("s3_repositories_list_with_http_info", {{"_request_timeout", 1.0}});
    FAIL() << "no failure raised";
  } catch (const std::runtime_error& error) {
    // The time-out is reported as a runtime_error that is not an ApiException, since no answer
    // came.
    EXPECT_EQ(dynamic_cast<const ApiException*>(&error), nullptr);
    EXPECT_NE(std::string(error.what()).find("timed out"), std::string::npos) << error.what();
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  // The lower bound of 900 ms, under the 1 s time-out, leaves room for timer slack. The upper
  // bound of 10 s shows the client did not wait out the 20 s delay.
  EXPECT_GE(waited, std::chrono::milliseconds(900));
  EXPECT_LT(waited, std::chrono::seconds(10));
}

TEST(ServiceCallTest, AnAnswerThatKeepsFlowingOutlastsTheTimeOut) {
  HttpsTestServer server;
  server.set_handler([](const RecordedRequest&) {
    Reply reply;
    reply.content_type = "text/plain";
    // Eight pieces of 1000 bytes each, filled with 'a' through 'h', make 8000 bytes. The last
    // piece, all 'h', starts at offset 7000.
    for (int i = 0; i < 8; ++i) reply.chunks.push_back(std::string(1000, static_cast<char>('a' + i)));
    reply.chunk_delay = std::chrono::milliseconds(300);  // 2.4 s in all, never 1 s without data
    return reply;
  });
  const ApiClient client = client_for(server);
  const ApiResult result = Service(client, service("S3RepositoriesApi"))
                               .call("s3_repositories_list_with_http_info", {{"_request_timeout", 1.0}});
  // The whole body arrives even though the full transfer takes longer than the 1 s time-out,
  // because data keeps coming.
  ASSERT_EQ(result.raw.data.size(), 8000u);
  EXPECT_EQ(result.raw.data.substr(7000), std::string(1000, 'h'));
}

TEST(ServiceCallTest, LargeBodyWithContentLengthArrivesWhole) {
  HttpsTestServer server;
  // 24 * 1024 * 1024 makes 25,165,824 bytes.
  std::string large(24 * 1024 * 1024, '\0');
  // Since 131 and 251 share no factor, the bytes repeat only every 251 positions, so a lost,
  // repeated or shifted block changes the comparison below.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>((i * 131) % 251);
  server.set_handler([&](const RecordedRequest&) { return make_reply(200, "application/octet-stream", large); });
  const ApiClient client = client_for(server);
  const ApiResult result =
      Service(client, service("S3RepositoriesApi")).call("s3_repositories_list_with_http_info", {});
  // The server sent Content-Length with the exact size, "25165824".
  EXPECT_EQ(result.headers.get("content-length"), std::to_string(large.size()));
  ASSERT_EQ(result.raw.data.size(), large.size());
  EXPECT_TRUE(result.raw.data == large);
  // The buffer was sized once from Content-Length, not grown by doubling.
  EXPECT_EQ(result.raw.data.capacity(), large.size());
}

TEST(ServiceCallTest, LargeChunkedBodyWithoutContentLengthArrivesWhole) {
  // Pieces of uneven sizes, so that the body passes the point where a buffer of unknown
  // final size gets its large reservation in the middle of a piece.
  HttpsTestServer server;
  std::string expected;
  std::vector<std::string> pieces;
  // Pieces are added until the total reaches 5 * 1024 * 1024 = 5,242,880 bytes. Each piece is
  // 100,000 + (i * 7919) % 150,000 bytes, between 100,000 and 249,999: 100,000 for i = 0 and
  // 107,919 for i = 1.
  for (std::size_t i = 0; expected.size() < 5 * 1024 * 1024; ++i) {
    std::string piece(100'000 + (i * 7919) % 150'000, '\0');
    // Each byte depends on its offset in the whole body, not in its piece, so the joined pieces
    // form one unbroken pattern.
    for (std::size_t j = 0; j < piece.size(); ++j) piece[j] = static_cast<char>((expected.size() + j) * 131 % 251);
    expected += piece;
    pieces.push_back(std::move(piece));
  }
  server.set_handler([&](const RecordedRequest&) {
    Reply reply;
    reply.content_type = "text/csv";
    reply.chunks = pieces;
    return reply;
  });
  const ApiClient client = client_for(server);
  const ApiResult result =
      Service(client, service("S3RepositoriesApi")).call("s3_repositories_list_with_http_info", {});
  // A chunked answer carries no Content-Length, so the client cannot know the final size in
  // advance.
  EXPECT_FALSE(result.headers.has("content-length"));
  ASSERT_EQ(result.raw.data.size(), expected.size());
  EXPECT_TRUE(result.raw.data == expected);
}

}  // namespace
}  // namespace vellox::api
