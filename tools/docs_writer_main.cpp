// Writes the shell completions and the manual page of the program from its command set:
//   vellox_docs_writer VERSION OUTPUT_FOLDER
// makes OUTPUT_FOLDER/vellox_api_client.bash, _vellox_api_client, vellox_api_client.fish and
// vellox_api_client.1. A file is replaced only once it is written whole.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "tools/bash_completion.h"
#include "tools/command_reference.h"
#include "tools/fish_completion.h"
#include "tools/manual_page.h"
#include "tools/zsh_completion.h"

namespace {

bool write_file(const std::filesystem::path& path, const std::string& text) {
  const std::filesystem::path partial = path.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      std::cerr << "cannot write " << partial.string() << "\n";
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, path, error);
  if (error) {
    std::cerr << "cannot replace " << path.string() << ": " << error.message() << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vellox_docs_writer VERSION OUTPUT_FOLDER\n";
    return 2;
  }
  const std::string version = argv[1];
  const std::filesystem::path folder = argv[2];
  const tools::CommandReference reference = tools::build_command_reference();
  const std::string& program = reference.program;
  const bool written = write_file(folder / (program + ".bash"), tools::bash_completion_script(reference)) &&
                       write_file(folder / ("_" + program), tools::zsh_completion_script(reference)) &&
                       write_file(folder / (program + ".fish"), tools::fish_completion_script(reference)) &&
                       write_file(folder / (program + ".1"), tools::manual_page(reference, version));
  return written ? 0 : 1;
}
