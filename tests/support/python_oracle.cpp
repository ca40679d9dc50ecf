/*
 * Encodes and decodes oracle records and runs a Python script as a child process to answer them.
 * run_python_oracle and read_python_oracle both go through answers_of. answers_of writes each
 * record as one encoded line to the child's standard input, waits for the child to finish and
 * decodes each output line back into a record. run_python_oracle also requires exactly one answer
 * per input. ask_python_oracle wraps single texts into one-field records and unwraps one-field
 * answers.
 */
#include "tests/support/python_oracle.h"

#include <stdexcept>

#include "tests/support/child_process.h"

namespace vellox::test {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Accepts only lowercase hexadecimal, as encode_oracle_record writes it; an uppercase digit
// throws.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  throw std::runtime_error("bad hexadecimal digit in an oracle answer");
}

// A text field is "." followed by two digits per byte, so its length is always odd. Example:
// ".4142" gives bytes 4*16+1 = 65 and 66, which is "AB"; "." alone gives an empty text, unlike "-"
// for None.
OracleField decode_field(std::string_view text) {
  if (text == "-") return std::nullopt;
  if (text.empty() || text[0] != '.' || text.size() % 2 == 0) {
    throw std::runtime_error("bad oracle field: " + std::string(text.substr(0, 40)));
  }
  std::string out;
  out.reserve(text.size() / 2);
  for (std::size_t i = 1; i < text.size(); i += 2) {
    out.push_back(static_cast<char>(hex_value(text[i]) * 16 + hex_value(text[i + 1])));
  }
  return out;
}

}  // namespace

// Fields are joined by single blanks; a record with no fields encodes to an empty line.
std::string encode_oracle_record(const OracleRecord& record) {
  std::string out;
  for (std::size_t i = 0; i < record.size(); ++i) {
    if (i > 0) out.push_back(' ');
    if (!record[i]) {
      out.push_back('-');
      continue;
    }
    out.push_back('.');
    // Each byte is read as unsigned char; >> 4 and & 15 pick its high and low halves, each from 0
    // to 15, to index the digit table.
    for (const unsigned char c : *record[i]) {
      out.push_back(kHexDigits[c >> 4]);
      out.push_back(kHexDigits[c & 15]);
    }
  }
  return out;
}

OracleRecord decode_oracle_record(std::string_view line) {
  OracleRecord record;
  std::size_t pos = 0;
  while (pos < line.size()) {
    std::size_t end = line.find(' ', pos);
    if (end == std::string_view::npos) end = line.size();
    // Empty stretches are skipped, so doubled or trailing blanks add no field, and an empty line
    // gives an empty record.
    if (end > pos) record.push_back(decode_field(line.substr(pos, end - pos)));
    pos = end + 1;
  }
  return record;
}

namespace {

std::vector<OracleRecord> answers_of(std::string_view script, const std::vector<OracleRecord>& inputs,
                                     const std::vector<std::string>& arguments) {
  ChildProcessOptions options;
  options.program = VELLOX_PYTHON;
  options.arguments.push_back(std::string(VELLOX_SOURCE_DIR) + "/" + std::string(script));
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  options.environment = {{"PYTHONPATH", std::string(VELLOX_SOURCE_DIR) + "/tests/support"},
                         {"PYTHONIOENCODING", "utf-8"}};
  // Four minutes for the whole script.
  options.time_limit = std::chrono::milliseconds(240000);
  for (const OracleRecord& record : inputs) options.standard_input += encode_oracle_record(record) + "\n";
  const ChildProcessResult result = run_child_process(options);
  // A crash, a time-out or a nonzero exit all throw, with the script's error output in the
  // message.
  if (!result.exited || result.exit_status != 0) {
    throw std::runtime_error("oracle " + std::string(script) + " failed: " + result.standard_error);
  }
  std::vector<OracleRecord> answers;
  std::size_t pos = 0;
  const std::string& out = result.standard_output;
  // A final newline adds no record, since pos then equals the size; an empty line in between gives
  // an empty record.
  while (pos < out.size()) {
    std::size_t end = out.find('\n', pos);
    if (end == std::string::npos) end = out.size();
    answers.push_back(decode_oracle_record(std::string_view(out).substr(pos, end - pos)));
    pos = end + 1;
  }
  return answers;
}

}  // namespace

std::vector<OracleRecord> run_python_oracle(std::string_view script, const std::vector<OracleRecord>& inputs,
                                            const std::vector<std::string>& arguments) {
  std::vector<OracleRecord> answers = answers_of(script, inputs, arguments);
  // Answers match inputs by position, so a missing or extra line throws instead of shifting them.
  if (answers.size() != inputs.size()) {
    throw std::runtime_error("oracle " + std::string(script) + " gave " + std::to_string(answers.size()) +
                             " answers to " + std::to_string(inputs.size()) + " records");
  }
  return answers;
}

std::vector<OracleRecord> read_python_oracle(std::string_view script, const std::vector<std::string>& arguments) {
  // With no input records there is no count to check, and every line written comes back.
  return answers_of(script, {}, arguments);
}

std::vector<std::string> ask_python_oracle(std::string_view script, const std::vector<std::string>& inputs,
                                           const std::vector<std::string>& arguments) {
  std::vector<OracleRecord> records;
  records.reserve(inputs.size());
  for (const std::string& input : inputs) records.push_back({input});
  std::vector<std::string> answers;
  for (const OracleRecord& answer : run_python_oracle(script, records, arguments)) {
    // Each answer must be exactly one field and not None.
    if (answer.size() != 1 || !answer[0]) throw std::runtime_error("oracle answer is not one text");
    answers.push_back(*answer[0]);
  }
  return answers;
}

}  // namespace vellox::test
