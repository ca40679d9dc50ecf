#pragma once
// Runs a Python script as a test oracle. Records travel one per line, as fields separated
// by a blank: "-" for None, otherwise "." followed by the field's bytes in hexadecimal
// (so an empty text is "."). The script reads its records from standard input and writes
// one answer record per line to standard output; python_oracle.py beside this file reads
// and writes that format.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellox::test {

using OracleField = std::optional<std::string>;
using OracleRecord = std::vector<OracleField>;

// Runs the Python the build found over `script` (a path relative to the source tree) with
// the given arguments, feeds it the records and gives back the records it answers, one per
// input record. Throws std::runtime_error, with what the script wrote on its error stream,
// when it fails or answers a different number of records.
std::vector<OracleRecord> run_python_oracle(std::string_view script, const std::vector<OracleRecord>& inputs,
                                            const std::vector<std::string>& arguments = {});

// Runs a script that reads no records but writes its answers for fixtures of its own (named
// by the arguments), and gives back every record it writes.
std::vector<OracleRecord> read_python_oracle(std::string_view script, const std::vector<std::string>& arguments);

// The same for records of one field each, answers of one field each.
std::vector<std::string> ask_python_oracle(std::string_view script, const std::vector<std::string>& inputs,
                                           const std::vector<std::string>& arguments = {});

std::string encode_oracle_record(const OracleRecord& record);
OracleRecord decode_oracle_record(std::string_view line);

}  // namespace vellox::test
