// The manual page of a small hostile command set, rendered by groff with every warning on:
// texts from the command set print as written and never act as requests or escapes.
#include "tools/manual_page.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/child_process.h"
#include "tools/tests/fixture_reference.h"

namespace tools {
namespace {

namespace fs = std::filesystem;

struct Rendered {
  std::string text;
  std::string warnings;
};

Rendered rendered(const std::string& page) {
  char pattern[] = "/tmp/manual_page_XXXXXX";
  EXPECT_NE(mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  const fs::path file = folder / "vellox_api_client.1";
  std::ofstream(file, std::ios::binary) << page;
  // -ww: every warning; -P-cbou: plain characters, no bold or underline by overstriking.
  const vellox::test::ChildProcessResult result =
      vellox::test::run_child_process("/usr/bin/groff", {"-man", "-Tutf8", "-ww", "-P-cbou", file.string()});
  fs::remove_all(folder);
  EXPECT_TRUE(result.exited && result.exit_status == 0) << result.standard_error;
  return {result.standard_output, result.standard_error};
}

// The text with its runs of white space (line breaks and adjustment included) made one space.
std::string squeezed(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == ' ' || c == '\n' || c == '\t') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

class ManualPage : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access("/usr/bin/groff", X_OK) != 0) GTEST_SKIP() << "groff is not installed";
  }
};

TEST_F(ManualPage, RendersWithoutWarningsAndPrintsHostileTextsAsWritten) {
  const Rendered page = rendered(manual_page(test::fixture_reference(), "1.2.3"));
  EXPECT_EQ(page.warnings, "");
  const std::string text = squeezed(page.text);
  for (const std::string& expected : {
           std::string(".TH looks like a request"),
           std::string("'so does this"),
           std::string("back\\slash -- dashes"),
           std::string("Say \"hi\" with $HOME and `touch substituted` \\ done"),
           std::string("Caf\xc3\xa9 \xe2\x80\x94 a description."),
           std::string(".so /etc/passwd"),
           std::string("odd'name$(touch substituted)`touch substituted`"),
           std::string("--name'$(touch substituted) NAME"),
           std::string("One of: ok, it's, $(touch substituted), -name."),
           std::string("vellox_api_client 1.2.3"),
       }) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
}

TEST_F(ManualPage, ListsEachCommandWithItsGroupsInHelpOrder) {
  const std::string text = squeezed(rendered(manual_page(test::fixture_reference(), "1")).text);
  const std::size_t commands = text.find(" COMMANDS ");
  ASSERT_NE(commands, std::string::npos);
  const std::size_t list = text.find("policies_list", commands);
  const std::size_t connection = text.find("Connection Arguments", list);
  const std::size_t host = text.find("--host HOST HOST of the RESTful API server. Required.", connection);
  const std::size_t query = text.find("Query Arguments", host);
  const std::size_t ids = text.find("--ids [IDS ...] Ids, zero or more.", query);
  const std::size_t token = text.find("token_create", ids);
  EXPECT_NE(list, std::string::npos);
  EXPECT_NE(connection, std::string::npos);
  EXPECT_NE(host, std::string::npos);
  EXPECT_NE(query, std::string::npos);
  EXPECT_NE(ids, std::string::npos);
  ASSERT_NE(token, std::string::npos);
  // The token command has no authentication group.
  EXPECT_EQ(text.find("--access_token", token), std::string::npos);
  // The fixed sections come before the commands.
  for (const char* section :
       {" OUTCOME RECORD ", " EXIT STATUS ", " CONFIGURATION FILE ", " LOG FILE ", " ENVIRONMENT ", " FILES "}) {
    const std::size_t at = text.find(section);
    EXPECT_NE(at, std::string::npos) << section;
    EXPECT_LT(at, commands) << section;
  }
}

}  // namespace
}  // namespace tools
