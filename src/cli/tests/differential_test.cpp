// Runs every case of data/parse_cases.txt through our parser and through Python's argparse
// built from the same definition file, and compares exit status, standard output, standard
// error and the parse result.
#include <gtest/gtest.h>

#include <any>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "src/cli/parser.h"
#include "src/cli/tests/definition_file.h"
#include "src/cli/value_text.h"
#include "tests/support/python_oracle.h"

namespace cli {
namespace {

const std::string kDataDir = std::string(VELLOX_SOURCE_DIR) + "/src/cli/tests/data/";
const std::string kDefinition = kDataDir + "parser_definition.txt";
const std::string kCases = kDataDir + "parse_cases.txt";

struct Expected {
  bool exited = false;
  int status = 0;
  std::string out;
  std::string err;
  std::string result;
};

// Each oracle record is expected to hold six fields: case name, exited, status, stdout, stderr,
// result. A missing field reads as "". A malformed record is reported and skipped, so its case
// then fails at the lookup in the test.
std::map<std::string, Expected> oracle_results() {
  std::map<std::string, Expected> results;
  for (const vellox::test::OracleRecord& record :
       vellox::test::read_python_oracle("src/cli/tests/argparse_oracle.py", {kDefinition, kCases})) {
    std::vector<std::string> fields;
    for (const vellox::test::OracleField& field : record) fields.push_back(field.value_or(""));
    if (fields.size() != 6) {
      ADD_FAILURE() << "malformed oracle record for " << (fields.empty() ? "?" : fields[0]);
      continue;
    }
    results[fields[0]] = Expected{fields[1] == "1", std::stoi(fields[2]), fields[3], fields[4], fields[5]};
  }
  return results;
}

// The parse result in the form the oracle prints a namespace: "name=value; ...", func last.
std::string describe(const ParseResult& result) {
  std::string out;
  // Entries appear in the order that result.entries keeps them, and func is appended last in
  // quoted form.
  for (const auto& [name, value] : result.entries) {
    if (!out.empty()) out += "; ";
    out += name + "=" + describe_value(value);
  }
  if (result.func.has_value()) {
    if (!out.empty()) out += "; ";
    out += "func=" + quote_text(std::any_cast<std::string>(result.func));
  }
  return out;
}

TEST(ArgparseDifferential, EveryCaseMatchesArgparse) {
  const std::map<std::string, Expected> expected = oracle_results();
  const std::unique_ptr<Parser> plain = testing::build_parser(kDefinition, false);
  const std::unique_ptr<Parser> coloured = testing::build_parser(kDefinition, true);
  // COLUMNS is saved here because each case sets or clears it, and the parser reads it again on
  // every parse. The saved value is restored after the loop.
  const char* saved_columns = std::getenv("COLUMNS");
  const std::string saved = saved_columns ? saved_columns : "";

  std::size_t compared = 0;
  for (const std::vector<std::string>& fields : testing::read_records(kCases)) {
    const std::string& name = fields[0];
    SCOPED_TRACE("case " + name);
    const auto found = expected.find(name);
    ASSERT_NE(found, expected.end()) << "the oracle gave no result";
    // A "-" in the second field means the case runs with COLUMNS unset.
    if (fields[1] == "-") {
      unsetenv("COLUMNS");
    } else {
      setenv("COLUMNS", fields[1].c_str(), 1);
    }
    std::vector<std::string> args;
    for (std::size_t i = 3; i < fields.size(); ++i)
      args.push_back(fields[i] == "<empty>" ? "" : testing::unescape(fields[i]));

    const ParseOutcome outcome = (fields[2] == "1" ? coloured : plain)->parse(args);
    EXPECT_EQ(outcome.exited, found->second.exited);
    EXPECT_EQ(outcome.exit_status, found->second.status);
    EXPECT_EQ(outcome.out, found->second.out);
    EXPECT_EQ(outcome.err, found->second.err);
    if (!outcome.exited) {
      EXPECT_EQ(describe(outcome.result), found->second.result);
      const bool has_func = outcome.result.func.has_value();
      // The command of a successful parse must equal the name that build_parser stored as func, or
      // be empty when no command was chosen.
      EXPECT_EQ(outcome.result.command, has_func ? std::any_cast<std::string>(outcome.result.func) : std::string());
    }
    ++compared;
  }
  if (saved_columns) {
    setenv("COLUMNS", saved.c_str(), 1);
  } else {
    unsetenv("COLUMNS");
  }
  // Every case found in the oracle's results, so equal counts mean the oracle has no result
  // without a matching case.
  EXPECT_EQ(compared, expected.size()) << "every oracle result belongs to a case";
}

}  // namespace
}  // namespace cli
