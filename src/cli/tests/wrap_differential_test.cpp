// Wraps a fixed series of pseudo-random texts at random widths and compares the lines with
// those of Python's textwrap, which the help screens of argparse are made with.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/text_wrap.h"
#include "definition_file.h"

namespace cli {
namespace {

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(testing::unescape(line.substr(start, tab - start)));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

TEST(WrapDifferential, LinesMatchTextwrap) {
  const std::string script = std::string(VELLOX_SOURCE_DIR) + "/src/cli/tests/textwrap_oracle.py";
  const std::string command = "'" + std::string(VELLOX_PYTHON) + "' '" + script + "' 3000 20240611";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[65536];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0) << command;

  std::size_t texts = 0;
  std::size_t start = 0;
  while (start < output.size()) {
    const std::size_t end = output.find('\n', start);
    const std::vector<std::string> fields = split_tabs(output.substr(start, end - start));
    start = end == std::string::npos ? output.size() : end + 1;
    ASSERT_GE(fields.size(), 2u);
    const long width = std::stol(fields[0]);
    const std::vector<std::string> expected(fields.begin() + 2, fields.end());
    EXPECT_EQ(text::wrap(fields[1], width), expected) << "width " << width << ", text \"" << fields[1] << "\"";
    ++texts;
  }
  EXPECT_EQ(texts, 3000u);
}

}  // namespace
}  // namespace cli
