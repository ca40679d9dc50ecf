// Wraps a fixed series of pseudo-random texts at random widths and compares the lines with
// those of Python's textwrap, which the help screens of argparse are made with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/cli/text_wrap.h"
#include "tests/support/python_oracle.h"

namespace cli {
namespace {

TEST(WrapDifferential, LinesMatchTextwrap) {
  const std::vector<vellox::test::OracleRecord> answers =
      vellox::test::read_python_oracle("src/cli/tests/textwrap_oracle.py", {"3000", "20240611"});
  std::size_t texts = 0;
  for (const vellox::test::OracleRecord& record : answers) {
    ASSERT_GE(record.size(), 2u);
    std::vector<std::string> fields;
    for (const vellox::test::OracleField& field : record) fields.push_back(field.value_or(""));
    const long width = std::stol(fields[0]);
    const std::vector<std::string> expected(fields.begin() + 2, fields.end());
    EXPECT_EQ(text::wrap(fields[1], width), expected) << "width " << width << ", text \"" << fields[1] << "\"";
    ++texts;
  }
  EXPECT_EQ(texts, 3000u);
}

}  // namespace
}  // namespace cli
