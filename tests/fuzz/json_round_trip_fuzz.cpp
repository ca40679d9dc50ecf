// Reads the input as a JSON document. A document the reader accepts is written in the
// record layout and read back: the value read back must equal the first (objects compared
// member by member, since the writer sorts keys), writing it again must give the same text,
// and the piecewise writers must write what the whole-text writers write. The plain
// (repr) renderings of the value and of the input's bytes are checked for their quoting.
// Fuzz target libraries: vellox_json
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "src/json/reader.h"
#include "src/json/repr.h"
#include "src/json/value.h"
#include "src/json/writer.h"
#include "src/text/chunked_output.h"
#include "src/text/utf8.h"

namespace {

void fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "%s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

const json::Value* member(const json::Value::Object& object, const std::string& key) {
  for (const auto& [name, value] : object) {
    if (name == key) return &value;
  }
  return nullptr;
}

// Equal values, the members of objects taken in any order.
bool same_value(const json::Value& a, const json::Value& b) {
  if (a.kind() != b.kind()) return false;
  if (a.is_array()) {
    const json::Value::Array& x = a.as_array();
    const json::Value::Array& y = b.as_array();
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), same_value);
  }
  if (a.is_object()) {
    const json::Value::Object& x = a.as_object();
    const json::Value::Object& y = b.as_object();
    if (x.size() != y.size()) return false;
    for (const auto& [key, value] : x) {
      const json::Value* other = member(y, key);
      if (other == nullptr || !same_value(value, *other)) return false;
    }
    return true;
  }
  return a == b;
}

bool printable_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

// A rendering between matching quotes, after `prefix`.
bool quoted(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size() + 2 || text.substr(0, prefix.size()) != prefix) return false;
  const char quote = text[prefix.size()];
  return (quote == '\'' || quote == '"') && text.back() == quote;
}

void check_reprs(std::string_view bytes) {
  const std::string text = json::repr_text(bytes);
  if (!quoted(text, "")) fail("repr_text is not quoted", text);
  if (vellox::text::find_fault(text)) fail("repr_text is not UTF-8", text);
  const std::string raw = json::repr_bytes(bytes);
  if (!quoted(raw, "b") || !printable_ascii(raw)) fail("repr_bytes is not a quoted ASCII literal", raw);
  const std::string pieces =
      vellox::text::written_whole([&](vellox::text::ChunkedOutput& out) { json::append_repr_bytes(out, bytes); });
  if (pieces != raw) fail("repr_bytes differs when written piece by piece", pieces);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  check_reprs(input);

  json::Value value;
  try {
    value = json::parse(input);
  } catch (const json::ParseError&) {
    return 0;
  }
  if (!json::has_json_form(value)) fail("a value read from JSON has no JSON form", input);
  const std::string written = json::dump_pretty(value);
  if (!std::all_of(written.begin(), written.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    fail("the written document is not ASCII", written);
  }
  const std::string pieces =
      vellox::text::written_whole([&](vellox::text::ChunkedOutput& out) { json::write_pretty(out, value); });
  if (pieces != written) fail("write_pretty differs from dump_pretty", pieces);

  json::Value again;
  try {
    again = json::parse(written);
  } catch (const json::ParseError& error) {
    fail("the written document does not read back", written + "\n" + error.what());
  }
  if (!same_value(value, again)) fail("the document read back differs", written);
  if (json::dump_pretty(again) != written) fail("writing the value read back gives another text", written);

  const std::string plain = json::repr(value);
  const std::string plain_pieces =
      vellox::text::written_whole([&](vellox::text::ChunkedOutput& out) { json::append_repr(out, value); });
  if (plain_pieces != plain) fail("append_repr differs from repr", plain_pieces);
  if (vellox::text::find_fault(plain)) fail("repr is not UTF-8", plain);
  return 0;
}
