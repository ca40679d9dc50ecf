// Reads every file of the corpus with this reader and with Python's configparser, and
// compares what both make of it: whether the file is refused (and the message), the
// sections, and each expanded value or the refusal of that value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "src/ini/document.h"
#include "tests/support/python_oracle.h"

namespace {

namespace fs = std::filesystem;

// Every file in this directory is one case; the same directory is handed to the Python oracle
// below, so both sides read the same bytes.
const fs::path kCorpus = fs::path(VELLOX_SOURCE_DIR) / "src/ini/tests/corpus";

// Printable ASCII other than the backslash stays as it is; every other byte, the backslash
// included, becomes \xNN, so each description line stays on one line and reads only one way: a
// value a, newline, b gives a\x0ab.
std::string esc(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out += c;
    } else {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02x", byte);
      out += buffer;
    }
  }
  return out;
}

// Binary mode, so carriage returns reach the reader as written and line splitting is tested on the
// file's own bytes.
std::string read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Writes the section line, every item kept, then every refused item, in that order, which the
// oracle's text must match line for line.
void describe_section(const ini::Document& document, const std::string& section, std::vector<std::string>& out) {
  out.push_back("section " + esc(section));
  std::vector<std::string> refused;
  const ini::Items items =
      document.items_lenient(section, [&refused](const std::string& key, const std::string& message) {
        refused.push_back("refused-item " + esc(key) + " " + esc(message));
      });
  for (const auto& [key, value] : items) out.push_back("item " + esc(key) + " " + esc(value));
  out.insert(out.end(), refused.begin(), refused.end());

  // The strict and single-key readings must agree with the lenient one.
  if (refused.empty()) {
    EXPECT_EQ(document.items(section), items) << section;
  } else {
    EXPECT_THROW(document.items(section), ini::InterpolationError) << section;
  }
  for (const auto& [key, value] : items) EXPECT_EQ(document.get(section, key), value) << key;
}

// A refused file gives only the name line and the refusal, since parse throws before any section
// is described; DEFAULT is described first although sections() leaves it out.
std::string describe(const std::string& name, const std::string& text) {
  std::vector<std::string> out{"== " + esc(name)};
  try {
    const ini::Document document = ini::Document::parse(text, name);
    describe_section(document, "DEFAULT", out);
    for (const auto& section : document.sections()) describe_section(document, section, out);
  } catch (const ini::Error& refusal) {
    out.push_back("refused " + esc(refusal.what()));
  }
  std::string joined;
  for (const auto& line : out) joined += line + "\n";
  return joined;
}

TEST(IniDifferential, AgreesWithConfigparserOnEveryCorpusFile) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kCorpus)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting fixes it, and expected[i] is matched to names[i] by
  // position.
  std::sort(names.begin(), names.end());
  ASSERT_FALSE(names.empty());
  const std::vector<std::string> expected =
      vellox::test::ask_python_oracle("src/ini/tests/configparser_oracle.py", names, {kCorpus.string()});

  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(describe(names[i], read_bytes(kCorpus / names[i])), expected[i]);
  }
}

}  // namespace
