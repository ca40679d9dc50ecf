// Values outside the schema's bounds, formats or enums are refused by the client: a record
// of status 400 that names the option's field or parameter and the fault, and no request.
#include "tests/e2e/e2e_fixture.h"

namespace vellox::e2e {
namespace {

// Adds nothing to ServerSuite; it only gives these value-rule tests their own suite name.
class ValueRuleRuns : public ServerSuite {};

TEST_F(ValueRuleRuns, ValuesOutsideTheSchemaAreRefusedBeforeAnythingIsSent) {
  struct Case {
    std::string command;
    std::vector<std::string> options;
    std::string mentioned;  // in the record's response
  };
  // Nested models make their own fields required: the window's hours, the copy's region.
  const std::vector<std::string> policy{"--name",
                                        "Nightly",
                                        "--account_ids",
                                        "1",
                                        "--schedule__frequency",
                                        "daily",
                                        "--dr__target_region",
                                        "eu-west-1",
                                        "--window__duration_hours",
                                        "4"};
  // Takes options by value, so each case gets its own copy of policy with the extra words appended
  // and policy itself stays unchanged.
  auto with = [](std::vector<std::string> options, std::vector<std::string> more) {
    options.insert(options.end(), more.begin(), more.end());
    return options;
  };
  // The second case sets start_hour to a valid 1 so that the priority of -1 is the only fault
  // reported.
  const std::vector<Case> cases = {
      {"policies_create", with(policy, {"--window__start_hour", "99"}), "'99' is above the maximum 23"},
      {"policies_create", with(policy, {"--window__start_hour", "1", "--priority", "-1"}),
       "'-1' is below the minimum 0"},
      {"alerts_list", {"--since", "yesterday"}, "'yesterday' is not a date-time"},
      {"alerts_list", {"--severity", "error,fatal"}, "'fatal' is not one of"},
      {"users_create",
       {"--username", "ops", "--email", "ops-at-example.com", "--password", "Long-enough-pass1", "--role", "admin"},
       "is not an e-mail address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " " + c.mentioned);
    // Noted before each run so that the later check of requests() concerns this case and not the
    // earlier ones.
    seen_ = server_->request_count();
    const ProgramRun run = dir_.run(command(c.command, c.options));
    // A process exit status keeps only the low 8 bits, so status 400 is expected as 400 & 0xff =
    // 144.
    EXPECT_EQ(run.exit_status, 400 & 0xff) << run.err;
    const json::Value record = record_of(run);
    // ASSERT inside the loop ends the whole test on failure, so the remaining cases are not run.
    ASSERT_TRUE(record.is_object()) << run.err;
    EXPECT_EQ(record.find("status")->integer_digits(), "400");
    const json::Value* response = record.find("response");
    ASSERT_TRUE(response != nullptr && response->is_string()) << run.err;
    // Only part of the message is matched, such as the value and the bound, so the rest of the
    // wording may change without breaking the case.
    EXPECT_TRUE(contains(response->as_string(), c.mentioned)) << run.err;
    EXPECT_TRUE(requests().empty());
  }
}

TEST_F(ValueRuleRuns, ValuesAtTheBoundsAndListedFiltersAreSent) {
  // Each request is answered with an empty result list and status 200, so a run that sends its
  // request exits with 200.
  server_->set_handler([](const RecordedRequest&) { return reply(200, "application/json", R"({"results": []})"); });
  struct Case {
    std::string command;
    std::vector<std::string> options;
    std::string query;
  };
  // Values are expected percent-encoded in the query: "," becomes %2C, ":" becomes %3A and "+"
  // becomes %2B. The time is sent with its +01:00 offset as written, not converted.
  const std::vector<Case> cases = {
      {"policies_list", {"--resource_types", "ec2_instance,ebs_volume"}, "resource_types=ec2_instance%2Cebs_volume"},
      {"alerts_list", {"--severity", "critical"}, "severity=critical"},
      {"alerts_list", {"--since", "2027-01-31T23:00:00+01:00"}, "since=2027-01-31T23%3A00%3A00%2B01%3A00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " " + c.query);
    seen_ = server_->request_count();
    const ProgramRun run = dir_.run(command(c.command, c.options));
    EXPECT_EQ(run.exit_status, 200) << run.err;
    EXPECT_EQ(only_request().query, c.query);
  }
}

// Uses the bounds themselves: start_hour 23 is the maximum, priority 0 is the minimum and
// duration_hours is 24.
TEST_F(ValueRuleRuns, BodyValuesAtTheirBoundsAreSent) {
  server_->set_handler([](const RecordedRequest&) { return reply(201, "application/json", R"({"id": 7})"); });
  const ProgramRun run =
      dir_.run(command("policies_create", {"--name", "Nightly", "--account_ids", "1", "--schedule__frequency", "daily",
                                           "--dr__target_region", "eu-west-1", "--window__start_hour", "23",
                                           "--window__duration_hours", "24", "--priority", "0"}));
  EXPECT_EQ(run.exit_status, 201) << run.err;
  const std::string sent = only_request().body;
  const json::Value body = json::parse(sent);
  const json::Value* priority = body.find("priority");
  const json::Value* schedule = body.find("schedule");
  // The window is expected nested inside schedule in the body, even though its options are named
  // --window__….
  const json::Value* window = schedule != nullptr ? schedule->find("window") : nullptr;
  ASSERT_TRUE(priority != nullptr && window != nullptr) << sent;
  EXPECT_EQ(json::dump_pretty(*priority), "0");
  // Both sides go through parse and dump_pretty, so only content counts and spacing in the sent
  // text does not.
  EXPECT_EQ(json::dump_pretty(*window), json::dump_pretty(json::parse(R"({"start_hour": 23, "duration_hours": 24})")));
}

}  // namespace
}  // namespace vellox::e2e
