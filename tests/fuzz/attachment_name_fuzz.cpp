// Takes the input as a Content-Disposition header value and saves a small body under the
// name it gives, in a private working directory. A name that is given holds no "/", no
// backslash, no blank and no colon; a name that is not refused is no hidden name ("." and
// ".." among them), holds no NUL, is none of the program's own files and names an entry of
// the working directory itself. Saving either writes exactly that one file with the body,
// or fails with std::runtime_error and leaves the directory as it was.
// Fuzz target libraries: vellox_request

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "src/request/attachment_name.h"
#include "src/request/attachment_saver.h"
#include "tests/fuzz/private_directory.h"

namespace {

namespace fs = std::filesystem;

void fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "%s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

const fs::path& working_directory() { return fuzz::enter_private_directory("vellox_attachment_name_fuzz"); }

std::size_t entries_of(const fs::path& directory) {
  std::size_t count = 0;
  for (const auto& entry : fs::directory_iterator(directory)) {
    (void)entry;
    ++count;
  }
  return count;
}

std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void check_name(const std::string& name) {
  for (const char c : {'/', '\\', ' ', ':'}) {
    if (name.find(c) != std::string::npos) fail("a cleaned name keeps a separator, blank or colon", name);
  }
  if (request::attachment_name_refusal(name)) return;
  if (name.empty() || name.front() == '.' || name.find('\0') != std::string::npos) fail("a name is not refused", name);
  if (request::is_program_file_name(name)) fail("a program file's name is not refused", name);
  const fs::path inside = (working_directory() / name).lexically_normal();
  if (inside.parent_path() != working_directory() || inside.filename() != name) {
    fail("a name leads out of the working directory", name);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& directory = working_directory();
  const std::string_view header(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> name = request::AttachmentSaver::parse_file_name(header);
  if (name) check_name(*name);

  const std::string body = "body of " + std::to_string(size) + " bytes";
  std::optional<std::string> saved;
  try {
    saved = request::AttachmentSaver().save(header, body);
  } catch (const std::runtime_error&) {
    if (!name || !request::attachment_name_refusal(*name)) {
      // Only a name the file system turns down (too long, say) may fail here.
      if (name && name->size() <= 255) fail("a name that is not refused could not be saved", *name);
    }
    if (entries_of(directory) != 0) fail("a failed save left a file behind", header);
    return 0;
  }
  if (saved != name) fail("the saved name is not the parsed one", saved.value_or("(none)"));
  if (!saved) {
    if (entries_of(directory) != 0) fail("an unparsed header left a file behind", header);
    return 0;
  }
  if (request::attachment_name_refusal(*saved)) fail("a refused name was saved", *saved);
  if (entries_of(directory) != 1 || read_all(directory / *saved) != body) fail("the saved file is not there", *saved);
  fs::remove(directory / *saved);
  return 0;
}
