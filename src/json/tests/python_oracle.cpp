/*
 * Runs the Python reference script as a child process over a batch of strings, passing them
 * through a pair of temporary files. Each item is framed as its decimal byte count, a newline,
 * then the raw bytes, so items may hold newlines, NULs or any byte. The answers come back in the
 * same framing and must match the items one for one.
 */
#include "python_oracle.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace json_test {

namespace {

void write_items(const std::filesystem::path& path, const std::vector<std::string>& items) {
  std::ofstream out(path, std::ios::binary);
  // The count lets the reader take item bytes that contain newlines.
  for (const std::string& item : items) out << item.size() << '\n' << item;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::string> read_items(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> items;
  std::size_t pos = 0;
  while (pos < data.size()) {
    std::size_t newline = data.find('\n', pos);
    if (newline == std::string::npos) throw std::runtime_error("malformed oracle answer");
    // stoul throws on a header that is not a number; a size past the end of the data gives a
    // shorter last item, as substr stops at the end.
    std::size_t size = std::stoul(data.substr(pos, newline - pos));
    items.push_back(data.substr(newline + 1, size));
    pos = newline + 1 + size;
  }
  return items;
}

}  // namespace

std::vector<std::string> ask_python(const std::string& mode, const std::vector<std::string>& items) {
  // The process id and a counter bumped on each call keep file names distinct within and across
  // processes.
  static int batch = 0;
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string stem = "vellox_json_oracle_" + std::to_string(::getpid()) + "_" + std::to_string(++batch);
  const std::filesystem::path input = dir / (stem + ".in");
  const std::filesystem::path output = dir / (stem + ".out");
  write_items(input, items);
  // Each path is single-quoted for the shell so spaces in paths do not split arguments.
  const std::string command = std::string("'") + VELLOX_PYTHON + "' '" + VELLOX_SOURCE_DIR +
                              "/src/json/tests/json_oracle.py' " + mode + " '" + input.string() + "' '" +
                              output.string() + "'";
  const int status = std::system(command.c_str());
  std::vector<std::string> answers;
  // The output is read only on success, and both files are removed before any throw.
  if (status == 0) answers = read_items(output);
  std::filesystem::remove(input);
  std::filesystem::remove(output);
  if (status != 0) throw std::runtime_error("oracle failed: " + command);
  if (answers.size() != items.size()) throw std::runtime_error("oracle gave a wrong number of answers");
  return answers;
}

}  // namespace json_test
