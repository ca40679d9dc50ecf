// The generator as the build runs it: deterministic output, refusal with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  // Binary mode keeps the bytes exactly as written, which the byte-for-byte comparisons depend on.
  std::ifstream input(path, std::ios::binary);
  std::ostringstream text;
  text << input.rdbuf();
  return text.str();
}

class GeneratorRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named by process id so that test processes running at the same time do not
    // share it; TearDown removes it with everything inside.
    folder_ = fs::temp_directory_path() / ("vellox-codegen-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  vellox::test::ChildProcessResult generate(const fs::path& schema, const fs::path& output) {
    // Runs the generator binary named by `VELLOX_CODEGEN` with the schema and output paths as its
    // two arguments, inside the test folder.
    return vellox::test::run_child_process(VELLOX_CODEGEN, {schema.string(), output.string()}, folder_.string());
  }

  fs::path folder_;
  const fs::path fixture_ = fs::path(VELLOX_SOURCE_DIR) / "codegen/tests/fixtures/api_fixture.json";
};

TEST_F(GeneratorRunTest, OutputIsByteForByteDeterministic) {
  const auto first = generate(fixture_, folder_ / "first.cpp");
  const auto second = generate(fixture_, folder_ / "second.cpp");
  ASSERT_TRUE(first.exited && first.exit_status == 0) << first.standard_error;
  ASSERT_TRUE(second.exited && second.exit_status == 0) << second.standard_error;
  const std::string text = read_file(folder_ / "first.cpp");
  // The size floor stops two empty or truncated outputs from matching trivially.
  EXPECT_GT(text.size(), 1000u);
  EXPECT_EQ(text, read_file(folder_ / "second.cpp"));
  // The build generated the same tables from the same schema.
  EXPECT_EQ(text, read_file(fs::path(VELLOX_BINARY_DIR) / "generated/vellox_api_fixture_client/api_tables.cpp"));
}

TEST_F(GeneratorRunTest, FaultySchemaFailsTheRunWithThePlace) {
  std::string schema = read_file(fixture_);
  // Renaming the delete operation to an id that already exists gives the schema a duplicate
  // operation name.
  const std::string from = "\"operationId\": \"policies_delete\"";
  const auto at = schema.find(from);
  ASSERT_NE(at, std::string::npos);
  schema.replace(at, from.size(), "\"operationId\": \"policies_list\"");
  std::ofstream(folder_ / "faulty.json", std::ios::binary) << schema;

  const auto result = generate(folder_ / "faulty.json", folder_ / "out.cpp");
  EXPECT_TRUE(result.exited);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.standard_error.find("two operations are named 'policies_list'"), std::string::npos)
      << result.standard_error;
  EXPECT_NE(result.standard_error.find("faulty.json: error: paths."), std::string::npos) << result.standard_error;
  // A refused run must leave no output file behind, so the build cannot pick up a partial table.
  EXPECT_FALSE(fs::exists(folder_ / "out.cpp"));
}

}  // namespace
