#pragma once
// Runs a Python script as a test oracle. Records travel one per line, as fields separated
// by a blank: "-" for None, otherwise "." followed by the field's bytes in hexadecimal
// (so an empty text is "."). The script reads its records from standard input and writes
// one result record per line to standard output (see oracle_io.py beside this file).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace oracle {

using Field = std::optional<std::string>;
using Record = std::vector<Field>;

inline std::string encode_field(const Field& field) {
  if (!field) return "-";
  static const char* digits = "0123456789abcdef";
  std::string out = ".";
  for (unsigned char c : *field) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

inline Field decode_field(std::string_view text) {
  if (text == "-") return std::nullopt;
  if (text.empty() || text[0] != '.' || text.size() % 2 == 0) {
    throw std::runtime_error("bad oracle field: " + std::string(text));
  }
  std::string out;
  for (std::size_t i = 1; i < text.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

inline std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Feeds the records to `python3 script` and returns the records it writes back.
inline std::vector<Record> run(const std::string& script, const std::vector<Record>& inputs) {
  // Scratch files live in the build folder.
  std::string in_template = std::string(VELLOX_BINARY_DIR) + "/oracle_in_XXXXXX";
  std::string out_template = std::string(VELLOX_BINARY_DIR) + "/oracle_out_XXXXXX";
  char* in_path = in_template.data();
  char* out_path = out_template.data();
  int in_fd = mkstemp(in_path);
  int out_fd = mkstemp(out_path);
  if (in_fd < 0 || out_fd < 0) throw std::runtime_error("cannot create oracle files");
  close(in_fd);
  close(out_fd);
  {
    std::ofstream in(in_path, std::ios::binary);
    for (const Record& record : inputs) {
      for (std::size_t i = 0; i < record.size(); ++i) in << (i ? " " : "") << encode_field(record[i]);
      in << '\n';
    }
  }
  std::string command =
      std::string(VELLOX_PYTHON) + " '" + script + "' < '" + in_template + "' > '" + out_template + "'";
  int status = std::system(command.c_str());
  std::string output = read_all(out_path);
  std::remove(in_path);
  std::remove(out_path);
  if (status != 0) throw std::runtime_error("oracle failed: " + command);

  std::vector<Record> results;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    Record record;
    std::istringstream fields(line);
    std::string field;
    while (fields >> field) record.push_back(decode_field(field));
    results.push_back(std::move(record));
  }
  return results;
}

inline std::string script_path(std::string_view relative) {
  return std::string(VELLOX_SOURCE_DIR) + "/" + std::string(relative);
}

}  // namespace oracle
