// Every command of the client's catalogue, run through the built vellox_api_client
// against the demo server: options made from the schema, one outcome record per run.
// Keeps the schema, the generated tables, the catalogue and the invoker honest with each
// other; names every command that fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "demo/tests/demo_server_process.h"
#include "generated/hand_written_runtime/catalogue.h"
#include "src/ini/document.h"
#include "src/json/json.h"
#include "tests/support/child_process.h"
#include "tests/support/command_arguments.h"

namespace vellox::demo::test {
namespace {

using api::FieldDesc;
using api::OperationDesc;
using api::ParamDesc;
using api::ServiceDesc;
using vellox::test::command_of;

struct Outcome {
  vellox::test::ChildProcessResult process;
  json::Value record;  // the parsed outcome record, null when standard error held none
  std::string fault;   // empty when the run ended as it should
};

class EveryCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ifstream stream(std::string(VELLOX_SOURCE_DIR) + "/demo/demo_server.cfg");
    std::stringstream text;
    text << stream.rdbuf();
    const ini::Document settings = ini::Document::parse(text.str());
    user_ = settings.get("demo_server", "user").value_or("");
    password_ = settings.get("demo_server", "password").value_or("");
    server_ = std::make_unique<DemoServerProcess>(
        std::vector<std::string>{"--config", std::string(VELLOX_SOURCE_DIR) + "/demo/demo_server.cfg"});
    folder_ = std::filesystem::temp_directory_path() / ("vellox-every-command-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }

  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(folder_);
  }

  Outcome run(const std::string& command, std::vector<std::string> options, bool authenticated = true) {
    vellox::test::ChildProcessOptions child;
    child.program = VELLOX_API_CLIENT_PROGRAM;
    child.arguments = {command, "--host", server_->host(), "--skip_ssl_verification"};
    if (authenticated) {
      child.arguments.push_back("--access_token");
      child.arguments.push_back(access_token_);
    }
    child.arguments.insert(child.arguments.end(), options.begin(), options.end());
    child.working_directory = folder_.string();
    child.time_limit = std::chrono::milliseconds(30000);
    Outcome outcome;
    outcome.process = vellox::test::run_child_process(child);
    const auto& process = outcome.process;
    if (process.timed_out) {
      outcome.fault = "timed out";
    } else if (!process.exited) {
      outcome.fault = "ended by signal " + std::to_string(process.signal);
    } else if (process.exit_status == 2) {
      outcome.fault = "usage error: " + process.standard_error;
    } else {
      try {
        outcome.record = json::parse(process.standard_error);
      } catch (const std::exception& error) {
        outcome.fault =
            std::string("standard error is no JSON record (") + error.what() + "): " + process.standard_error;
        return outcome;
      }
      const json::Value* status = outcome.record.find("status");
      if (!outcome.record.is_object() || outcome.record.as_object().size() != 3 || status == nullptr ||
          !status->is_integer() || outcome.record.find("content_type") == nullptr ||
          outcome.record.find("response") == nullptr) {
        outcome.fault = "not a well-formed outcome record: " + process.standard_error;
      } else if (std::stoi(status->integer_digits()) % 256 != process.exit_status) {
        outcome.fault = "exit status " + std::to_string(process.exit_status) + " is not the record's status";
      }
    }
    return outcome;
  }

  static int status_of(const Outcome& outcome) {
    const json::Value* status = outcome.record.find("status");
    return status != nullptr && status->is_integer() ? std::stoi(status->integer_digits()) : -1;
  }

  std::string user_;
  std::string password_;
  std::string access_token_;
  std::unique_ptr<DemoServerProcess> server_;
  std::filesystem::path folder_;
};

TEST_F(EveryCommand, EndsInOneSuccessfulOutcomeRecord) {
  std::vector<std::string> failures;
  std::set<std::string> ran;
  auto check = [&](const OperationDesc& operation, const Outcome& outcome) {
    const std::string command = command_of(operation);
    ran.insert(command);
    if (!outcome.fault.empty()) {
      failures.push_back(command + ": " + outcome.fault);
      return;
    }
    if (status_of(outcome) != operation.success_status) {
      failures.push_back(command + ": status " + std::to_string(status_of(outcome)) + " instead of " +
                         std::to_string(operation.success_status) + ": " + outcome.process.standard_error);
    }
  };

  // The main help lists every operation as a command.
  vellox::test::ChildProcessOptions help;
  help.program = VELLOX_API_CLIENT_PROGRAM;
  help.arguments = {"-h"};
  help.working_directory = folder_.string();
  const auto listing = vellox::test::run_child_process(help);
  ASSERT_TRUE(listing.exited && listing.exit_status == 0) << listing.standard_error;
  for (const ServiceDesc& service : api::api()) {
    for (const OperationDesc& operation : service.operations) {
      const std::string command = command_of(operation);
      if (listing.standard_output.find(" " + command + " ") == std::string::npos &&
          listing.standard_output.find(" " + command + "\n") == std::string::npos) {
        failures.push_back(command + ": missing from the main help");
      }
    }
  }

  // The token service first: everything else needs its access token.
  const ServiceDesc* token_service = api::find_service("TokenApi");
  ASSERT_NE(token_service, nullptr);
  const OperationDesc* create = api::find_operation(*token_service, "token_create_with_http_info");
  ASSERT_NE(create, nullptr);
  const Outcome signed_in = run("token_create", {"--username", user_, "--password", password_}, false);
  check(*create, signed_in);
  ASSERT_EQ(status_of(signed_in), 200) << signed_in.fault << signed_in.process.standard_error;
  const json::Value& tokens = *signed_in.record.find("response");
  access_token_ = tokens.find("access_token")->as_string();
  const std::string refresh_token = tokens.find("refresh_token")->as_string();
  for (const OperationDesc& operation : token_service->operations) {
    if (&operation == create) continue;
    std::vector<std::string> options;
    for (const FieldDesc& field : operation.body_model->fields) {
      if (!field.required) continue;
      options.push_back("--" + std::string(field.name));
      options.push_back(field.name == "refresh_token" ? refresh_token : access_token_);
    }
    check(operation, run(command_of(operation), options, false));
  }

  // The lists give the objects that the other commands name: the first one for reading
  // and changing, the last one for deleting.
  std::map<std::string, std::pair<std::string, std::string>> keys;  // "policy_id" -> first, last
  auto path_params = [](const OperationDesc& operation) {
    std::vector<const ParamDesc*> params;
    for (const ParamDesc& param : operation.params) {
      if (param.location == api::ParamLocation::path) params.push_back(&param);
    }
    return params;
  };
  std::vector<std::pair<const ServiceDesc*, const OperationDesc*>> others;
  std::vector<std::pair<const ServiceDesc*, const OperationDesc*>> deletions;
  for (const ServiceDesc& service : api::api()) {
    if (&service == token_service) continue;
    for (const OperationDesc& operation : service.operations) {
      if (operation.operation_id != std::string(service.tag) + "_list") {
        (operation.http_method == "DELETE" ? deletions : others).emplace_back(&service, &operation);
        continue;
      }
      const Outcome listed = run(command_of(operation), {});
      check(operation, listed);
      const json::Value* response = listed.record.find("response");
      const json::Value* results = response != nullptr ? response->find("results") : nullptr;
      if (results == nullptr || !results->is_array() || results->as_array().empty()) {
        failures.push_back(command_of(operation) + ": no objects listed");
        continue;
      }
      // Which path parameter names these objects, and under which field they show it.
      for (const OperationDesc& sibling : service.operations) {
        for (const ParamDesc* param : path_params(sibling)) {
          const std::string name(param->name);
          std::string field = name;
          const json::Value& first = results->as_array().front();
          if (first.find(field) == nullptr) field = name.ends_with("_name") ? "name" : "id";
          auto text = [&](const json::Value& item) {
            const json::Value* value = item.find(field);
            if (value == nullptr) return std::string();
            return value->is_integer() ? value->integer_digits() : value->is_string() ? value->as_string() : "";
          };
          keys[name] = {text(first), text(results->as_array().back())};
        }
      }
    }
  }

  auto options_for = [&](const OperationDesc& operation, bool last) {
    return vellox::test::required_options(operation, [&](const ParamDesc& param) {
      const auto& found = keys[std::string(param.name)];
      return last ? found.second : found.first;
    });
  };

  for (const auto& [service, operation] : others) {
    const Outcome outcome = run(command_of(*operation), options_for(*operation, false));
    check(*operation, outcome);
    // Files are saved under the name the server gives.
    const json::Value* response = outcome.record.find("response");
    if (outcome.fault.empty() && response != nullptr && response->is_string() &&
        response->as_string().rfind("attachment; filename=", 0) == 0) {
      const std::string saved = response->as_string().substr(21);
      if (!std::filesystem::is_regular_file(folder_ / saved) || std::filesystem::file_size(folder_ / saved) == 0) {
        failures.push_back(command_of(*operation) + ": the file '" + saved + "' was not saved");
      }
    }
  }
  for (const auto& [service, operation] : deletions)
    check(*operation, run(command_of(*operation), options_for(*operation, true)));

  std::size_t operations = 0;
  for (const ServiceDesc& service : api::api()) operations += service.operations.size();
  EXPECT_EQ(ran.size(), operations) << "some commands were never run";

  std::string report;
  for (const std::string& failure : failures) report += "\n  " + failure;
  EXPECT_TRUE(failures.empty()) << failures.size() << " command(s) failed:" << report;
}

TEST_F(EveryCommand, TheServersRefusalsReachTheOutcomeRecord) {
  const Outcome signed_in = run("token_create", {"--username", user_, "--password", password_}, false);
  ASSERT_EQ(status_of(signed_in), 200) << signed_in.fault;
  access_token_ = signed_in.record.find("response")->find("access_token")->as_string();

  struct Case {
    std::string command;
    std::vector<std::string> options;
    bool authenticated;
    int status;
    std::string mentioned;  // a text the record's response holds
  };
  const std::vector<Case> cases{
      {"token_create", {"--username", user_, "--password", password_ + "x"}, false, 401, "password"},
      {"policies_list", {"--api_version", "3.1"}, true, 406, "3.1"},
      {"policies_create",
       {"--name", "Nightly production", "--account_ids", "1", "--schedule__frequency", "daily", "--dr__target_region",
        "eu-west-1", "--window__start_hour", "1", "--window__duration_hours", "2"},
       true,
       400,
       "\"name\""},
      {"policies_read", {"--policy_id", "999"}, true, 404, "999"},
      {"reports_audit_list", {"--media_type", "text/html"}, true, 406, "text/html"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run(c.command, c.options, c.authenticated);
    EXPECT_TRUE(outcome.fault.empty()) << c.command << ": " << outcome.fault;
    EXPECT_EQ(status_of(outcome), c.status) << c.command << ": " << outcome.process.standard_error;
    EXPECT_NE(json::dump_pretty(outcome.record).find(c.mentioned), std::string::npos)
        << c.command << ": " << outcome.process.standard_error;
  }
  // A made-up token is refused by the server, not by the client.
  access_token_ = "vxa_made_up";
  const Outcome refused = run("system_info_list", {});
  EXPECT_EQ(status_of(refused), 401) << refused.process.standard_error;
}

}  // namespace
}  // namespace vellox::demo::test
