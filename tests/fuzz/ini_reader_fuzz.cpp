// Reads the input as a configuration file in the INI dialect and expands every value of
// every section. The reader may refuse the file only with ini::Error and a value only with
// ini::InterpolationError; what it accepts must agree between its ways of asking: items()
// fails exactly when items_lenient() reports a refusal, get() gives the value items() gave
// (whatever the key's letter case), a value without "%" is kept as written, no expansion
// passes the expansion bound, and the shown form of a secret key's value is the mask.
// Fuzz target libraries: vellox_ini
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/ini/document.h"
#include "src/ini/errors.h"
#include "src/ini/interpolation.h"

namespace {

void fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "%s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string uppered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

ini::SecretKeys secret_keys() {
  ini::SecretKeys keys;
  keys.is_secret = [](std::string_view key) { return lowered(key).find("password") != std::string::npos; };
  return keys;
}

const std::string* raw_value(const ini::Document& document, const std::string& section, const std::string& key) {
  for (const std::string& place : {section, std::string(ini::DEFAULT_SECTION)}) {
    if (const ini::Document::Entries* entries = document.raw_entries(place)) {
      for (const auto& [name, value] : *entries) {
        if (name == key) return &value;
      }
    }
  }
  return nullptr;
}

// Keys whose values are asked for one by one; the rest are checked through items() alone,
// which keeps an input of many large expansions from taking long.
constexpr std::size_t kKeysAskedOneByOne = 4;

void check_section(const ini::Document& document, const std::string& section) {
  std::set<std::string> refused;
  const ini::Items lenient =
      document.items_lenient(section, [&refused](const std::string& key, const std::string&) { refused.insert(key); });
  bool strict_failed = false;
  ini::Items strict;
  try {
    strict = document.items(section);
  } catch (const ini::InterpolationError&) {
    strict_failed = true;
  }
  if (strict_failed != !refused.empty()) fail("items() and items_lenient() disagree on a refusal", section);
  if (!strict_failed && strict != lenient) fail("items() and items_lenient() give other values", section);

  std::size_t asked = 0;
  for (const auto& [key, value] : lenient) {
    if (refused.contains(key)) fail("a refused key is among the items", key);
    if (value.size() > ini::MAX_EXPANSION_BYTES) fail("an expansion passes the bound", key);
    const std::string* raw = raw_value(document, section, key);
    if (raw == nullptr) fail("an item has no raw entry", key);
    if (raw->find('%') == std::string::npos && *raw != value) fail("a value without references changed", key);
    if (++asked > kKeysAskedOneByOne) continue;
    if (document.get(section, uppered(key)) != value) fail("get() differs from items()", key);
    const std::optional<std::string> shown = document.get_shown(section, key);
    if (document.is_secret_key(key) && shown != "********") fail("a secret key's value is shown", key);
  }
  for (const std::string& key : refused) {
    if (++asked > kKeysAskedOneByOne) break;
    try {
      document.get(section, key);
      fail("get() expands a value that items_lenient() refused", key);
    } catch (const ini::InterpolationError&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<ini::Document> document;
  try {
    document = ini::Document::parse(text, "fuzz.cfg", secret_keys());
  } catch (const ini::Error&) {
    return 0;
  }
  std::vector<std::string> sections = document->sections();
  sections.emplace_back(ini::DEFAULT_SECTION);
  for (const std::string& section : sections) check_section(*document, section);
  // No section header can hold a line feed, so no file has this section.
  if (document->get("no\nsection", "host") || !document->items("no\nsection").empty()) {
    fail("a missing section gives values", text);
  }
  return 0;
}
