// The demo server's answers, exercised in-process through DemoApi.
#include "demo/demo_api.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "demo/report_tables.h"
#include "demo/seed_data.h"
#include "generated/hand_written_runtime/catalogue.h"
#include "src/json/json.h"

namespace vellox::demo {
namespace {

// The default Accept value for these tests; the Accept test shows that leaving out the version
// gives 406.
const std::string kAccept = "application/json; version=" + std::string(api::API_VERSION);

class DemoApiTest : public ::testing::Test {
 protected:
  // gtest makes a fresh fixture for each test, so every test starts from the seed data with
  // admin/s3cret and no CSV minimum, and objects made in one test never show up in another.
  DemoApiTest() : api_(DemoSettings{"admin", "s3cret", 0}, json::parse(seed_document()), std::time(nullptr)) {}

  // Builds the request with header names in lower case. An empty accept leaves the Accept header
  // out entirely, and the bearer header is added only once token_ is set.
  DemoReply send(const std::string& method, const std::string& path, const std::string& body = "",
                 const std::string& accept = kAccept, QueryValues query = {}) {
    DemoRequest request;
    request.method = method;
    request.path = path;
    request.query = std::move(query);
    if (!accept.empty()) request.headers["accept"] = accept;
    if (!token_.empty()) request.headers["authorization"] = "Bearer " + token_;
    request.headers["host"] = "127.0.0.1:8443";
    request.body = body;
    return api_.handle(request);
  }

  // ASSERT_EQ here returns only from this helper. On a failed sign-in the test keeps running with
  // the old tokens, and its later calls fail as 401s.
  void sign_in() {
    const DemoReply reply = send("POST", "/api/token/", R"({"username": "admin", "password": "s3cret"})");
    ASSERT_EQ(reply.status, 200) << reply.body;
    const json::Value answer = json::parse(reply.body);
    token_ = answer.find("access_token")->as_string();
    refresh_ = answer.find("refresh_token")->as_string();
  }

  static json::Value body_of(const DemoReply& reply) { return json::parse(reply.body); }

  DemoApi api_;
  std::string token_;
  std::string refresh_;
};

// Replaces each {placeholder} with 7, so "/api/policies/{id}/run/" becomes "/api/policies/7/run/".
// It then checks that the router maps method and path back to that very descriptor, not just to
// some route.
TEST_F(DemoApiTest, EveryOperationIsRoutedToItself) {
  for (const api::ServiceDesc& service : api::api()) {
    for (const api::OperationDesc& operation : service.operations) {
      std::string path(operation.path);
      // The search starts over after each replacement because the string has shifted; each '{' is
      // expected to have a closing '}'.
      for (std::size_t open = path.find('{'); open != std::string::npos; open = path.find('{')) {
        path.replace(open, path.find('}', open) - open + 1, "7");
      }
      const RouteMatch match = api_.routes().match(operation.http_method, path);
      ASSERT_NE(match.route, nullptr) << operation.operation_id;
      EXPECT_EQ(match.route->operation, &operation) << operation.operation_id << " " << path;
    }
  }
}

// Expects a wrong password to give 401 but a missing password to give 400, a schema fault. A
// refresh must yield a new, working access token. Verify answers 204 or 401.
TEST_F(DemoApiTest, TokenServiceIssuesRefreshesAndVerifies) {
  EXPECT_EQ(send("POST", "/api/token/", R"({"username": "admin", "password": "wrong"})").status, 401);
  EXPECT_EQ(send("POST", "/api/token/", R"({"username": "admin"})").status, 400);
  sign_in();
  EXPECT_EQ(send("GET", "/api/policies/").status, 200);

  const std::string first = token_;
  DemoReply refreshed = send("POST", "/api/token/refresh/", R"({"refresh_token": ")" + refresh_ + "\"}");
  ASSERT_EQ(refreshed.status, 200) << refreshed.body;
  token_ = body_of(refreshed).find("access_token")->as_string();
  EXPECT_NE(token_, first);
  EXPECT_EQ(send("GET", "/api/policies/").status, 200);

  EXPECT_EQ(send("POST", "/api/token/verify/", R"({"token": ")" + token_ + "\"}").status, 204);
  EXPECT_EQ(send("POST", "/api/token/verify/", R"({"token": "vxa_made_up"})").status, 401);
  // An access token is no refresh token.
  EXPECT_EQ(send("POST", "/api/token/refresh/", R"({"refresh_token": ")" + token_ + "\"}").status, 401);
}

// A 401 must carry WWW-Authenticate as its first header; a made-up token and a refresh token are
// both refused.
TEST_F(DemoApiTest, RefusesRequestsWithoutAValidToken) {
  const DemoReply missing = send("GET", "/api/policies/");
  EXPECT_EQ(missing.status, 401);
  ASSERT_FALSE(missing.headers.empty());
  EXPECT_EQ(missing.headers.front().first, "WWW-Authenticate");
  token_ = "vxa_0000";
  EXPECT_EQ(send("GET", "/api/policies/").status, 401);
  // The refresh token does not open the API either.
  token_.clear();
  // token_ was cleared just before, so the sign-in request goes out without the made-up token.
  sign_in();
  token_ = refresh_;
  EXPECT_EQ(send("GET", "/api/policies/").status, 401);
}

TEST_F(DemoApiTest, RefusesAnAcceptHeaderWithoutTheApiVersion) {
  sign_in();
  struct Case {
    std::string path;
    std::string accept;
    int status;
  };
  // Covers a missing Accept, no version, other version strings, and CSV on a JSON listing. It also
  // shows that no space is needed after ';', that a list is accepted when one entry matches, and
  // that CSV is accepted for a report.
  const std::vector<Case> cases{
      {"/api/policies/", "", 406},
      {"/api/policies/", "application/json", 406},
      {"/api/policies/", "application/json; version=3.1", 406},
      {"/api/policies/", "application/json; version=3.20", 406},
      {"/api/policies/", "text/csv; version=" + std::string(api::API_VERSION), 406},
      {"/api/policies/", "application/json;version=" + std::string(api::API_VERSION), 200},
      {"/api/policies/", "text/html, application/json; version=" + std::string(api::API_VERSION), 200},
      {"/api/reports/audit/", "text/csv; version=" + std::string(api::API_VERSION), 200},
      {"/api/system/support_logs/", kAccept, 200},
  };
  for (const Case& c : cases) {
    const DemoReply reply = send("GET", c.path, "", c.accept);
    EXPECT_EQ(reply.status, c.status) << c.path << " with Accept '" << c.accept << "': " << reply.body;
    // A 406 body must quote the expected version so a client can see what to send.
    if (c.status == 406) {
      EXPECT_NE(reply.body.find(std::string(api::API_VERSION)), std::string::npos) << reply.body;
    }
  }
}

// Each body breaks one rule. The test only needs one listed error to name the expected field, so
// extra errors are allowed. Nested fields use dots and array items use [i]. A non-object,
// unparsable or empty body is reported under "body".
TEST_F(DemoApiTest, RefusesBodiesThatBreakTheSchemaNamingTheField) {
  sign_in();
  // The smallest schedule accepted, so each case fails only for its own reason.
  const std::string valid_schedule = R"("schedule": {"frequency": "daily"})";
  struct Case {
    std::string body;
    std::string field;
  };
  // Among them, "description": null is refused even though the field is optional, and priority
  // fails both as 1.5 (not an integer) and as 101 (out of bounds).
  const std::vector<Case> cases{
      {R"({"name": "a", "account_ids": [1], )" + valid_schedule + R"(, "colour": "red"})", "colour"},
      {R"({"account_ids": [1], )" + valid_schedule + "}", "name"},
      {R"({"name": 5, "account_ids": [1], )" + valid_schedule + "}", "name"},
      {R"({"name": "a", "account_ids": ["one"], )" + valid_schedule + "}", "account_ids[0]"},
      {R"({"name": "a", "account_ids": 1, )" + valid_schedule + "}", "account_ids"},
      {R"({"name": "a", "account_ids": [1], "schedule": {"frequency": "yearly"}})", "schedule.frequency"},
      {R"({"name": "a", "account_ids": [1], "schedule": {}})", "schedule.frequency"},
      {R"({"name": "a", "account_ids": [1], "schedule": {"frequency": "daily", "window": {"start_hour": 1}}})",
       "schedule.window.duration_hours"},
      {R"({"name": "a", "account_ids": [1], )" + valid_schedule + R"(, "priority": 1.5})", "priority"},
      {R"({"name": "a", "account_ids": [1], )" + valid_schedule + R"(, "priority": 101})", "priority"},
      {R"({"name": "a", "account_ids": [1], "schedule": {"frequency": "daily", "window": )"
       R"({"start_hour": 24, "duration_hours": 1}}})",
       "schedule.window.start_hour"},
      {R"({"name": "a", "account_ids": [1], )" + valid_schedule + R"(, "enabled": "yes"})", "enabled"},
      {R"({"name": "a", "account_ids": [1], )" + valid_schedule + R"(, "description": null})", "description"},
      {R"({"name": "a", "account_ids": [1], )" + valid_schedule +
           R"(, "resources": [{"resource_id": "i-1", "resource_type": "floppy"}]})",
       "resources[0].resource_type"},
      {R"(["name"])", "body"},
      {R"({"name": )", "body"},
      {"", "body"},
  };
  for (const Case& c : cases) {
    const DemoReply reply = send("POST", "/api/policies/", c.body);
    ASSERT_EQ(reply.status, 400) << c.body << ": " << reply.body;
    const json::Value answer = body_of(reply);
    const json::Value* errors = answer.find("errors");
    ASSERT_NE(errors, nullptr) << reply.body;
    bool named = false;
    // Short-circuits once a match is found; find("field") is expected in every error.
    for (const json::Value& error : errors->as_array()) named = named || error.find("field")->as_string() == c.field;
    EXPECT_TRUE(named) << c.body << " should name " << c.field << ": " << reply.body;
  }
  // Formats: a date-time that is none.
  const DemoReply date = send("POST", "/api/freezer/freeze/", R"({"snapshot_ids": ["s"], "keep_until": "soon"})");
  // Only the status and the field's name in the body are checked, not the error's exact shape.
  EXPECT_EQ(date.status, 400);
  EXPECT_NE(date.body.find("keep_until"), std::string::npos) << date.body;
}

// The comma-separated value is split, and an alert matching either severity is kept. Set equality
// also needs the seed data to hold both kinds.
TEST_F(DemoApiTest, ACommaSeparatedFilterKeepsObjectsMatchingAnyItem) {
  sign_in();
  const DemoReply reply = send("GET", "/api/alerts/", "", kAccept, {{"severity", {"error,warning"}}});
  ASSERT_EQ(reply.status, 200) << reply.body;
  const json::Value answer = body_of(reply);
  ASSERT_NE(answer.find("results"), nullptr) << reply.body;
  std::set<std::string> severities;
  for (const json::Value& alert : answer.find("results")->as_array()) {
    severities.insert(alert.find("severity")->as_string());
  }
  EXPECT_EQ(severities, (std::set<std::string>{"error", "warning"})) << reply.body;
}

// A leading '-' on ordering reverses the sort; both directions are checked against the seed
// policies.
TEST_F(DemoApiTest, ListingsAreOrderedByNumbersAsNumbers) {
  sign_in();
  for (const auto& [ordering, expected] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"priority", {"20", "80", "90"}}, {"-priority", {"90", "80", "20"}}}) {
    const DemoReply reply = send("GET", "/api/policies/", "", kAccept, {{"ordering", {ordering}}});
    ASSERT_EQ(reply.status, 200) << ordering << ": " << reply.body;
    const json::Value answer = body_of(reply);
    ASSERT_NE(answer.find("results"), nullptr) << reply.body;
    std::vector<std::string> priorities;
    for (const json::Value& policy : answer.find("results")->as_array()) {
      // integer_digits gives the number as decimal text, so the compared lists hold strings.
      priorities.push_back(policy.find("priority")->integer_digits());
    }
    EXPECT_EQ(priorities, expected) << ordering;
  }
}

// These are refused with 400: a status outside the enum, a non-integer account_id, and a boolean
// that is neither true nor false. page_size 500 passes and 501 fails, so 500 is the top. One bad
// item such as "fatal" sinks a whole comma list.
TEST_F(DemoApiTest, RefusesQueryValuesThatBreakTheSchema) {
  sign_in();
  const DemoReply status = send("GET", "/api/policies/", "", kAccept, {{"status", {"sleeping"}}});
  EXPECT_EQ(status.status, 400);
  EXPECT_NE(status.body.find("\"status\""), std::string::npos) << status.body;
  EXPECT_EQ(send("GET", "/api/policies/", "", kAccept, {{"account_id", {"x"}}}).status, 400);
  EXPECT_EQ(send("GET", "/api/alerts/", "", kAccept, {{"acknowledged", {"maybe"}}}).status, 400);
  EXPECT_EQ(send("GET", "/api/alerts/", "", kAccept, {{"acknowledged", {"false"}}}).status, 200);
  // Bounds of a number; every item of a comma-separated list.
  EXPECT_EQ(send("GET", "/api/alerts/", "", kAccept, {{"page_size", {"501"}}}).status, 400);
  EXPECT_EQ(send("GET", "/api/alerts/", "", kAccept, {{"page_size", {"500"}}}).status, 200);
  EXPECT_EQ(send("GET", "/api/alerts/", "", kAccept, {{"severity", {"error,fatal"}}}).status, 400);
}

// Expects 404 for unknown ids and a non-numeric id, for unknown paths, for a path outside /api/,
// and for a path without its trailing slash. A known path with an undefined method gets 405.
TEST_F(DemoApiTest, UnknownObjectsPathsAndMethods) {
  sign_in();
  EXPECT_EQ(send("GET", "/api/policies/999/").status, 404);
  EXPECT_EQ(send("GET", "/api/policies/abc/").status, 404);
  EXPECT_EQ(send("DELETE", "/api/users/999/").status, 404);
  EXPECT_EQ(send("POST", "/api/policies/999/run/", "{}").status, 404);
  EXPECT_EQ(send("GET", "/api/backups/999/logs/", "", "text/csv; version=" + std::string(api::API_VERSION)).status,
            404);
  EXPECT_EQ(send("GET", "/api/freezer/snap-none/").status, 404);
  EXPECT_EQ(send("GET", "/api/nothing/").status, 404);
  EXPECT_EQ(send("GET", "/policies/").status, 404);
  EXPECT_EQ(send("GET", "/api/policies").status, 404);
  EXPECT_EQ(send("DELETE", "/api/policies/").status, 405);
}

TEST_F(DemoApiTest, CreatedObjectsCanBeReadListedChangedAndDeleted) {
  sign_in();
  const DemoReply created = send("POST", "/api/policies/", R"({
      "name": "Quarter end", "account_ids": [1, 2], "priority": 60,
      "schedule": {"frequency": "monthly", "timezone": "Europe/Paris",
                   "window": {"start_hour": 22, "duration_hours": 5}},
      "retention": {"monthly": 12}, "enabled": false})");
  ASSERT_EQ(created.status, 201) << created.body;
  const json::Value answer = body_of(created);
  // Kept as digit text so it can be put straight into the paths below.
  const std::string id = answer.find("id")->integer_digits();
  EXPECT_EQ(answer.find("name")->as_string(), "Quarter end");
  // "enabled": false in the body reads back as status "disabled".
  EXPECT_EQ(answer.find("status")->as_string(), "disabled");

  const json::Value read = body_of(send("GET", "/api/policies/" + id + "/"));
  EXPECT_EQ(read.find("priority")->integer_digits(), "60");
  // Nested input reads back flat: retention.monthly becomes retention_monthly, and
  // schedule.window.start_hour becomes schedule.window_start_hour.
  EXPECT_EQ(read.find("retention_monthly")->integer_digits(), "12");
  // What the body left out takes the documented default, or stays empty.
  EXPECT_EQ(read.find("retention_daily")->integer_digits(), "7");
  EXPECT_EQ(read.find("description")->as_string(), "");
  EXPECT_EQ(read.find("resource_tags")->as_array().size(), 0U);
  const json::Value* schedule = read.find("schedule");
  ASSERT_NE(schedule, nullptr);
  EXPECT_EQ(schedule->find("frequency")->as_string(), "monthly");
  EXPECT_EQ(schedule->find("timezone")->as_string(), "Europe/Paris");
  EXPECT_EQ(schedule->find("window_start_hour")->integer_digits(), "22");
  // A second policy with the same name, valid otherwise, draws exactly one error; only the error
  // count is checked.
  EXPECT_EQ(json::parse(send("POST", "/api/policies/", R"({"name": "Quarter end", "account_ids": [1],
      "schedule": {"frequency": "daily"}})")
                            .body)
                .find("errors")
                ->as_array()
                .size(),
            1U);

  // "quarter" matches "Quarter end" despite the case. A count of 1 means no seed policy matches.
  const json::Value listed = body_of(send("GET", "/api/policies/", "", kAccept, {{"search", {"quarter"}}}));
  EXPECT_EQ(listed.find("count")->integer_digits(), "1");
  EXPECT_EQ(listed.find("results")->as_array().front().find("frequency")->as_string(), "monthly");

  // PATCH with one field renames the policy and answers 204 with no body; the enable call flips
  // status.
  EXPECT_EQ(send("PATCH", "/api/policies/" + id + "/", R"({"name": "Quarter close"})").status, 204);
  EXPECT_EQ(body_of(send("GET", "/api/policies/" + id + "/")).find("name")->as_string(), "Quarter close");
  EXPECT_EQ(send("POST", "/api/policies/" + id + "/enable/").status, 204);
  EXPECT_EQ(body_of(send("GET", "/api/policies/" + id + "/")).find("status")->as_string(), "enabled");

  // The run answers 201 with a backup_id, and the queued backup carries the policy's current,
  // renamed name.
  const DemoReply run = send("POST", "/api/policies/" + id + "/run/", "{}");
  ASSERT_EQ(run.status, 201) << run.body;
  const std::string backup = body_of(run).find("backup_id")->integer_digits();
  const json::Value queued = body_of(send("GET", "/api/backups/" + backup + "/"));
  EXPECT_EQ(queued.find("policy_name")->as_string(), "Quarter close");
  EXPECT_EQ(queued.find("status")->as_string(), "queued");

  // Once deleted, the id answers 404.
  EXPECT_EQ(send("DELETE", "/api/policies/" + id + "/").status, 204);
  EXPECT_EQ(send("GET", "/api/policies/" + id + "/").status, 404);

  // The audit report holds what was done.
  const json::Value audit = body_of(send("GET", "/api/reports/audit/", "", kAccept));
  // The rows are dumped to text and each action is sought as a quoted string, so its row or column
  // is not checked.
  const std::string rows = json::dump_pretty(*audit.find("rows"));
  for (const char* action : {"\"create\"", "\"update\"", "\"run\"", "\"delete\"", "\"login\""}) {
    EXPECT_NE(rows.find(action), std::string::npos) << action;
  }
}

// The plain password sent at creation must never appear in the user's reply.
TEST_F(DemoApiTest, PasswordsAreNeverKept) {
  sign_in();
  const DemoReply created = send("POST", "/api/users/", R"({"username": "dana", "email": "dana@example.com",
      "password": "Top-Secret-1", "role": "operator"})");
  ASSERT_EQ(created.status, 201) << created.body;
  const std::string id = body_of(created).find("id")->integer_digits();
  EXPECT_EQ(send("GET", "/api/users/" + id + "/").body.find("Top-Secret-1"), std::string::npos);
}

// Each refused deletion answers 400. Order matters: alert 1 can be deleted only after it is
// acknowledged. Schedule 2 is deletable, unlike schedule 1.
TEST_F(DemoApiTest, DeletionsThatOtherObjectsNeedAreRefused) {
  sign_in();
  EXPECT_EQ(send("DELETE", "/api/schedules/1/").status, 400);  // used by a policy
  EXPECT_EQ(send("DELETE", "/api/users/1/").status, 400);      // the signed-in user
  EXPECT_EQ(send("DELETE", "/api/workers/1/").status, 400);    // busy
  EXPECT_EQ(send("DELETE", "/api/alerts/1/").status, 400);     // not acknowledged
  EXPECT_EQ(send("POST", "/api/alerts/1/acknowledge/", "{}").status, 204);
  EXPECT_EQ(send("DELETE", "/api/alerts/1/").status, 204);
  EXPECT_EQ(send("DELETE", "/api/schedules/2/").status, 204);
}

// Every operation the router answers as a report has its columns and rows in the report
// table, so no report operation of the schema ends in a server error.
TEST(DemoReportTables, EveryReportOperationHasALayout) {
  // Builds the route table straight from the catalogue, without DemoApi or seed data.
  const RouteTable routes(api::api());
  int reports = 0;
  for (const Route& route : routes.routes()) {
    if (route.kind != OperationKind::report) continue;
    ++reports;
    EXPECT_TRUE(has_report_layout(route.operation->operation_id)) << route.operation->operation_id;
  }
  // Guards against a loop that passes because it found no report at all.
  EXPECT_GT(reports, 0);
  // Shows has_report_layout does not accept any operation id.
  EXPECT_FALSE(has_report_layout("policies_list"));
}

// One report operation answers a CSV attachment or JSON rows depending on Accept; filters and a
// log's file name are checked too.
TEST_F(DemoApiTest, ReportsAreCsvFilesOrJsonRows) {
  sign_in();
  const std::string csv = "text/csv; version=" + std::string(api::API_VERSION);
  const DemoReply file = send("GET", "/api/reports/backups/", "", csv);
  ASSERT_EQ(file.status, 200);
  EXPECT_EQ(file.content_type, "text/csv");
  ASSERT_FALSE(file.headers.empty());
  EXPECT_EQ(file.headers.front().first, "Content-Disposition");
  // rfind(prefix, 0) == 0 is a starts-with test; the file name goes on past the shown prefix.
  EXPECT_EQ(file.headers.front().second.rfind("attachment; filename=\"backups_report_", 0), 0U);
  EXPECT_EQ(file.body.rfind("backup_id,policy_id,policy,", 0), 0U) << file.body;
  // CSV rows are separated by CRLF; seed backup 1042 is expected right after the header row.
  EXPECT_NE(file.body.find("\r\n1042,2,Hourly databases,completed"), std::string::npos) << file.body;
  // No filler, because this fixture's CSV minimum is 0.
  EXPECT_FALSE(file.filler);

  const DemoReply rows = send("GET", "/api/reports/backups/", "", kAccept, {{"status", {"partial"}}});
  ASSERT_EQ(rows.status, 200);
  EXPECT_EQ(rows.content_type, "application/json");
  const json::Value table = body_of(rows);
  EXPECT_EQ(table.find("count")->integer_digits(), "1");
  // Filtering on status=partial leaves one row, whose first cell is "1041".
  EXPECT_EQ(table.find("rows")->as_array().front().as_array().front().as_string(), "1041");

  // The level filter drops info lines, and the file name carries the recovery's id.
  const DemoReply log = send("GET", "/api/recoveries/311/logs/", "", csv, {{"level", {"warning"}}});
  ASSERT_EQ(log.status, 200);
  EXPECT_NE(log.headers.front().second.find("recovery_311_logs.csv"), std::string::npos);
  EXPECT_EQ(log.body.find(",info,"), std::string::npos) << log.body;
  EXPECT_NE(log.body.find(",warning,"), std::string::npos) << log.body;
}

// With a minimum of 5,000,000 bytes, the reply holds a body plus a filler function and
// minimum_size. The loop draws rows until body and rows together reach the minimum, the way a
// sender would stream it.
TEST(DemoApiLargeReports, FillerRowsReachTheAskedSize) {
  DemoApi api(DemoSettings{"admin", "pw", 5'000'000}, json::parse(seed_document()), std::time(nullptr));
  // DemoRequest's fields in order are method, path, query, headers and body, as send fills them.
  DemoRequest sign_in{"POST", "/api/token/", {}, {{"accept", kAccept}}, R"({"username":"admin","password":"pw"})"};
  const std::string token = json::parse(api.handle(sign_in).body).find("access_token")->as_string();
  DemoRequest request{
      "GET",
      "/api/reports/audit/",
      {},
      {{"accept", "text/csv; version=" + std::string(api::API_VERSION)}, {"authorization", "Bearer " + token}},
      ""};
  const DemoReply reply = api.handle(request);
  ASSERT_EQ(reply.status, 200);
  ASSERT_TRUE(reply.filler);
  EXPECT_EQ(reply.minimum_size, 5'000'000U);
  std::size_t size = reply.body.size();
  std::size_t rows = 0;
  while (size < reply.minimum_size) {
    const std::string row = reply.filler(rows++);
    // Every filler row must end in CRLF, the same separator as the report rows.
    ASSERT_EQ(row.substr(row.size() - 2), "\r\n");
    size += row.size();
  }
  // More than 10,000 rows for 5,000,000 bytes means rows under 500 bytes on average.
  EXPECT_GT(rows, 10000U);
  // Row index 41 carries "#42", so the text counts from 1 while the index counts from 0.
  EXPECT_NE(reply.filler(41).find("#42"), std::string::npos);
}

}  // namespace
}  // namespace vellox::demo
