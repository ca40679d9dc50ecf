#include "src/html/unescape.h"

#include <algorithm>
#include <cstring>

#include "src/html/entity_table.h"
#include "src/text/utf8.h"

namespace html {

namespace {

using detail::NamedReference;

constexpr std::size_t kMaxNameCharacters = 32;
constexpr char32_t kBeyondUnicode = 0x110000;

const NamedReference* find_named(std::string_view name) {
  const NamedReference* first = detail::kNamedReferences;
  const NamedReference* last = first + detail::kNamedReferenceCount;
  const NamedReference* it = std::lower_bound(
      first, last, name, [](const NamedReference& ref, std::string_view key) { return ref.name < key; });
  return it != last && it->name == name ? it : nullptr;
}

void append_numeric(std::string& out, char32_t number) {
  const auto* replacements = detail::kNumericReplacements;
  const auto* replacements_end = replacements + detail::kNumericReplacementCount;
  auto replacement = std::find_if(replacements, replacements_end, [&](const auto& r) { return r.number == number; });
  if (replacement != replacements_end) {
    out.append(replacement->value);
    return;
  }
  if ((number >= 0xD800 && number <= 0xDFFF) || number > 0x10FFFF) {
    vellox::text::append_utf8(out, 0xFFFD);
    return;
  }
  if (std::binary_search(detail::kDroppedCodePoints, detail::kDroppedCodePoints + detail::kDroppedCodePointCount,
                         number)) {
    return;
  }
  vellox::text::append_utf8(out, number);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int hex_value(char c) { return is_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }

// Characters that end the name of a named reference.
bool ends_name(char c) {
  return c == '\t' || c == '\n' || c == '\f' || c == ' ' || c == '<' || c == '&' || c == '#' || c == ';';
}

// Decodes "#digits;" or "#xdigits;" at pos (just after the "&"), the semicolon being
// optional. Returns the position after the reference, or pos when there is none.
std::size_t decode_numeric(std::string_view text, std::size_t pos, std::string& out) {
  std::size_t i = pos + 1;  // after "#"
  bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
  if (hex) ++i;
  std::size_t digits_begin = i;
  char32_t number = 0;
  while (i < text.size() && (hex ? is_hex_digit(text[i]) : is_digit(text[i]))) {
    // Saturates: every number past U+10FFFF decodes alike.
    if (number < kBeyondUnicode) {
      number = number * (hex ? 16 : 10) + static_cast<char32_t>(hex ? hex_value(text[i]) : text[i] - '0');
      if (number > kBeyondUnicode) number = kBeyondUnicode;
    }
    ++i;
  }
  if (i == digits_begin) return pos;
  if (i < text.size() && text[i] == ';') ++i;
  append_numeric(out, number);
  return i;
}

// Decodes a named reference at pos (just after the "&"): up to 32 characters that do not
// end a name, then an optional semicolon. A whole name that is unknown may still begin
// with a name that is valid without its semicolon; the longest such name is decoded and
// the rest kept. Returns the position after what was consumed, or pos for no name.
std::size_t decode_named(std::string_view text, std::size_t pos, std::string& out) {
  std::size_t i = pos;
  std::size_t characters = 0;
  std::size_t ascii_run = 0;  // leading bytes of the name that are ASCII
  while (i < text.size() && characters < kMaxNameCharacters && !ends_name(text[i])) {
    std::size_t length = 1;
    if (static_cast<unsigned char>(text[i]) >= 0x80) {
      length = std::max<std::size_t>(vellox::text::decode_at(text, i).size, 1);
    } else if (ascii_run == i - pos) {
      ++ascii_run;
    }
    i += length;
    ++characters;
  }
  if (characters == 0) return pos;
  if (i < text.size() && text[i] == ';') {
    ++i;
    ++characters;
    if (ascii_run == i - 1 - pos) ++ascii_run;
  }
  std::string_view name = text.substr(pos, i - pos);
  if (const NamedReference* whole = find_named(name)) {
    out.append(whole->value);
    return i;
  }
  // Only ASCII prefixes can be names; the shortest candidate has two characters.
  std::size_t longest = std::min(characters - 1, ascii_run);
  for (std::size_t length = longest; length >= 2; --length) {
    if (const NamedReference* prefix = find_named(name.substr(0, length))) {
      out.append(prefix->value);
      out.append(name.substr(length));
      return i;
    }
  }
  out.push_back('&');
  out.append(name);
  return i;
}

}  // namespace

std::string unescape(std::string_view text) {
  std::string out;
  std::size_t done = 0;
  std::size_t amp = text.find('&');
  if (amp == std::string_view::npos) return std::string(text);
  out.reserve(text.size());
  while (amp != std::string_view::npos) {
    out.append(text.substr(done, amp - done));
    std::size_t after = amp + 1;
    std::size_t next = after;
    if (after < text.size()) {
      next = text[after] == '#' ? decode_numeric(text, after, out) : decode_named(text, after, out);
    }
    if (next == after) out.push_back('&');  // no reference here
    done = next;
    amp = text.find('&', done);
  }
  out.append(text.substr(done));
  return out;
}

}  // namespace html
