// Every command of the client against a mock server that an independent OpenAPI tool
// generates from the schema and that validates every request against it: a request the
// schema does not accept (a parameter or body outside its types, enums, bounds or formats,
// an Accept header naming a media type the operation does not list, a missing bearer
// token) is named with the command that sent it.
//
// The mock server speaks plain HTTP and ignores the schema's relative server base, so it
// is given a copy whose paths carry the "/api" prefix, behind a small TLS front.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "generated/hand_written_runtime/catalogue.h"
#include "src/json/json.h"
#include "tests/support/background_process.h"
#include "tests/support/child_process.h"
#include "tests/support/command_arguments.h"
#include "tests/support/self_signed_certificate.h"

namespace vellox::test {
namespace {

namespace fs = std::filesystem;

const fs::path kMockFolder = fs::path(VELLOX_SOURCE_DIR) / "tests" / "schema_mock";
constexpr std::chrono::seconds kStartLimit{90};

std::string read_file(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream text;
  text << stream.rdbuf();
  return text.str();
}

// The schema with "/api" before every path and without the relative server base.
std::string schema_with_api_paths() {
  json::Value schema = json::parse(read_file(fs::path(VELLOX_SOURCE_DIR) / "generated" / "vellox_api.json"));
  json::Value::Object paths;
  for (auto& [path, item] : schema.find("paths")->as_object()) paths.emplace_back("/api" + path, std::move(item));
  schema.set("paths", json::Value(std::move(paths)));
  json::Value::Object without_servers;
  for (auto& member : schema.as_object()) {
    if (member.first != "servers") without_servers.push_back(std::move(member));
  }
  return json::dump_pretty(json::Value(std::move(without_servers)));
}

// A port on 127.0.0.1 that nothing listens on at the moment of asking.
int free_port() {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("no free port");
  }
  ::close(socket);
  return ntohs(address.sin_port);
}

// The lines of the mock server's log that report a request breaking the schema (its own
// answers are not judged here).
std::vector<std::string> violations(std::string_view log) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < log.size()) {
    const std::size_t end = std::min(log.find('\n', start), log.size());
    const std::string_view line = log.substr(start, end - start);
    if (line.find("Violation: request") != std::string_view::npos ||
        line.find("did not pass the validation rules") != std::string_view::npos) {
      lines.emplace_back(line);
    }
    start = end + 1;
  }
  return lines;
}

class SchemaMockServer : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("vellox-schema-mock-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }

  void TearDown() override {
    front_.reset();
    mock_.reset();
    fs::remove_all(folder_);
  }

  fs::path folder_;
  std::unique_ptr<BackgroundProcess> mock_;
  std::unique_ptr<BackgroundProcess> front_;
};

TEST_F(SchemaMockServer, EveryCommandSendsARequestTheSchemaAccepts) {
  const fs::path mock_program = kMockFolder / "node_modules" / ".bin" / "prism";
  ASSERT_TRUE(fs::exists(mock_program)) << mock_program << " is missing: scripts/bootstrap installs it";

  const fs::path schema_copy = folder_ / "vellox_api_with_api_paths.json";
  std::ofstream(schema_copy, std::ios::binary) << schema_with_api_paths();
  const int mock_port = free_port();
  const fs::path mock_log = folder_ / "mock_server.log";
  mock_ = std::make_unique<BackgroundProcess>(mock_program.string(),
                                              std::vector<std::string>{"mock", "--host", "127.0.0.1", "--port",
                                                                       std::to_string(mock_port), schema_copy.string()},
                                              mock_log.string());
  ASSERT_TRUE(mock_->wait_for_output("Prism is listening on", kStartLimit)) << mock_->output();

  const SelfSignedCertificate identity;
  front_ = std::make_unique<BackgroundProcess>(
      VELLOX_PYTHON,
      std::vector<std::string>{(kMockFolder / "tls_front.py").string(), "--cert", identity.certificate_path(), "--key",
                               identity.key_path(), "--target-port", std::to_string(mock_port)},
      (folder_ / "tls_front.log").string());
  ASSERT_TRUE(front_->wait_for_output("port: ", kStartLimit)) << front_->output();
  const std::string front_output = front_->output();
  const std::string host =
      "127.0.0.1:" + std::to_string(std::stoi(front_output.substr(front_output.find("port: ") + 6)));

  std::vector<std::string> failures;
  std::size_t ran = 0;
  std::size_t operations = 0;
  std::size_t log_read = mock_->output().size();
  for (const api::ServiceDesc& service : api::api()) {
    const bool signs_in = service.tag == "token";  // the token operations take no bearer token
    for (const api::OperationDesc& operation : service.operations) {
      ++operations;
      const std::string command = command_of(operation);
      ChildProcessOptions run;
      run.program = VELLOX_API_CLIENT_PROGRAM;
      run.working_directory = folder_.string();
      run.time_limit = std::chrono::milliseconds(30000);
      run.arguments = {command, "--host", host, "--skip_ssl_verification"};
      if (!signs_in) run.arguments.insert(run.arguments.end(), {"--access_token", "e2e-access-token"});
      for (std::string& option : required_options(operation, [](const api::ParamDesc& param) {
             return scalar_text(param.name, param.value_type, param.enum_values, param.format, param.bounds);
           })) {
        run.arguments.push_back(std::move(option));
      }
      const ChildProcessResult result = run_child_process(run);
      ++ran;

      const std::string log = mock_->output();
      for (const std::string& line : violations(std::string_view(log).substr(std::min(log_read, log.size())))) {
        failures.push_back(command + ": " + line);
      }
      log_read = log.size();

      std::string fault;
      try {
        const json::Value record = json::parse(result.standard_error);
        const json::Value* status = record.find("status");
        if (status == nullptr || !status->is_integer()) {
          fault = "no status in the outcome record";
        } else if (std::stoi(status->integer_digits()) != operation.success_status) {
          fault = "status " + status->integer_digits() + " instead of " + std::to_string(operation.success_status);
        }
      } catch (const std::exception& error) {
        fault = std::string("no outcome record (") + error.what() + ")";
      }
      if (!fault.empty()) failures.push_back(command + ": " + fault + ": " + result.standard_error);
    }
  }

  front_->stop();
  mock_->stop();
  EXPECT_GT(operations, 0u);
  EXPECT_EQ(ran, operations);
  std::string report;
  for (const std::string& failure : failures) report += "\n  " + failure;
  EXPECT_TRUE(failures.empty()) << failures.size() << " finding(s):" << report;
}

}  // namespace
}  // namespace vellox::test
