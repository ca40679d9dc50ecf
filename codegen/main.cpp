// vellox_codegen: generates the descriptor tables of the API client from the API schema.
// Usage: vellox_codegen SCHEMA.json OUTPUT.cpp
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "codegen/schema_error.h"
#include "codegen/schema_reader.h"
#include "codegen/table_writer.h"
#include "src/json/json.h"

int main(int argc, char** argv) {
  // Exit code 2 means bad usage, 1 any reported error.
  if (argc != 3) {
    std::cerr << "usage: vellox_codegen SCHEMA.json OUTPUT.cpp\n";
    return 2;
  }
  const std::filesystem::path schema_path = argv[1];
  const std::filesystem::path output_path = argv[2];
  std::ifstream input(schema_path, std::ios::binary);
  if (!input) {
    std::cerr << "vellox_codegen: cannot read " << schema_path.string() << "\n";
    return 1;
  }
  std::ostringstream text;
  // The whole schema is read into memory; binary mode keeps its bytes unchanged.
  text << input.rdbuf();

  std::string source;
  try {
    // Reading may throw SchemaError for a refused schema or json::ParseError for bad JSON; output
    // is written only once both steps succeed.
    const vellox::codegen::Api api = vellox::codegen::read_schema(text.str());
    source = vellox::codegen::write_tables(api, schema_path.filename().string());
  } catch (const vellox::codegen::SchemaError& error) {
    std::cerr << schema_path.string() << ": error: " << error.what() << "\n";
    return 1;
  } catch (const json::ParseError& error) {
    std::cerr << schema_path.string() << ": error: not JSON: " << error.what() << "\n";
    return 1;
  }

  // Written beside the target and renamed, so a failed run never leaves half a file.
  std::filesystem::create_directories(output_path.parent_path().empty() ? "." : output_path.parent_path());
  // The temporary sits beside the target, "out.cpp" giving "out.cpp.tmp", so the rename stays
  // within one folder.
  const std::filesystem::path temporary = output_path.string() + ".tmp";
  {
    // The inner block closes the stream before the rename below.
    std::ofstream output(temporary, std::ios::binary | std::ios::trunc);
    output << source;
    // A failed flush returns before the rename, leaving the target untouched.
    if (!output.flush()) {
      std::cerr << "vellox_codegen: cannot write " << temporary.string() << "\n";
      return 1;
    }
  }
  std::filesystem::rename(temporary, output_path);
  return 0;
}
