/*
 * Serialises a json::Value to pretty-printed ASCII JSON through one Writer template, built for a
 * std::string and for a ChunkedOutput so that both give identical bytes. write dispatches on kind
 * and recurses for arrays and objects with a depth that sets indentation. Object members are
 * ordered by code_point_less through a scratch list of pointers shared by nested calls. Every text
 * goes through append_string_literal, which escapes all non-ASCII. has_json_form walks the same
 * tree to predict whether write would throw.
 */
#include "src/json/writer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "src/common/failures.h"
#include "src/json/float_format.h"
#include "src/text/chunked_output.h"
#include "src/text/utf8.h"

namespace json {

namespace {

constexpr char HEX[] = "0123456789abcdef";

// The writers below serve both a whole string and a chunked output, with the same bytes.
template <typename Out>
void append_u_escape(Out& out, char32_t unit) {
  out.append(std::string_view("\\u"));
  out.push_back(HEX[(unit >> 12) & 0xF]);
  out.push_back(HEX[(unit >> 8) & 0xF]);
  out.push_back(HEX[(unit >> 4) & 0xF]);
  out.push_back(HEX[unit & 0xF]);
}

// The slash and other printable ASCII bytes are copied as they are.
bool needs_escape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '"' || c == '\\' || c >= 0x80; }

// Orders texts by their code points, an undecodable byte counting as its surrogate
// escape. Byte order is code point order as long as the first differing bytes are both
// ASCII (or one text ends there): a sequence cut short before them is cut short in both.
// Otherwise both texts are read again code point by code point.
bool code_point_less(std::string_view a, std::string_view b) {
  // Example: for a = "a\xE2" and b = "a\xE2\x82\xAC", a ends where b has a non-ASCII byte, so the
  // bytes cannot decide. Decoding gives U+DCE2 against U+20AC, so b sorts first.
  const auto [end_a, end_b] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  const std::size_t at = static_cast<std::size_t>(end_a - a.begin());
  const bool a_ends = at == a.size();
  const bool b_ends = at == b.size();
  if (a_ends || b_ends) {
    // When a is a prefix of b, equal texts give false, and b going on with ASCII gives true.
    if (a_ends && (b_ends || static_cast<unsigned char>(b[at]) < 0x80)) return !b_ends;
    if (b_ends && static_cast<unsigned char>(a[at]) < 0x80) return false;
  } else if (static_cast<unsigned char>(a[at]) < 0x80 && static_cast<unsigned char>(b[at]) < 0x80) {
    return static_cast<unsigned char>(a[at]) < static_cast<unsigned char>(b[at]);
  }
  std::size_t i = 0;
  std::size_t k = 0;
  // Both texts are decoded in step from the start, until a code point differs or one text runs
  // out.
  while (i < a.size() && k < b.size()) {
    const char32_t x = vellox::text::next_lossless(a, i, vellox::text::Form::wtf8);
    const char32_t y = vellox::text::next_lossless(b, k, vellox::text::Form::wtf8);
    if (x != y) return x < y;
  }
  // When the texts are equal up to the shorter end, a sorts first only if it is the text that ran
  // out.
  return i == a.size() && k < b.size();
}

template <typename Out>
void append_indent(Out& out, std::size_t depth) {
  out.push_back('\n');
  // A depth of 2 gives a newline followed by eight spaces.
  out.append(depth * 4, ' ');
}

template <typename Out>
void append_string_literal(Out& out, std::string_view text);

template <typename Out>
void append_text(Out& out, std::string_view text) {
  out.append(text);
}

// Writes one value; the member order of objects is sorted in one scratch list shared
// by all depths, so that no list is allocated per object.
template <typename Out>
class Writer {
 public:
  explicit Writer(Out& out) : out_(out) {}

  void write(const Value& v, std::size_t depth) {
    switch (v.kind()) {
      case Value::Kind::Null:
        append_text(out_, "null");
        return;
      case Value::Kind::Bool:
        append_text(out_, v.as_bool() ? "true" : "false");
        return;
      case Value::Kind::Integer:
        append_text(out_, v.integer_digits());
        return;
      case Value::Kind::Double: {
        // Checked before as_double, which would give an infinity for this literal and be refused
        // below.
        if (const std::string* literal = v.out_of_range_literal()) {
          append_text(out_, *literal);
          return;
        }
        const double d = v.as_double();
        // Anything already sent to the output stays there when this throws.
        if (!std::isfinite(d)) throw vellox::InvalidValueError("Out of range float values are not JSON compliant");
        append_float(d);
        return;
      }
      case Value::Kind::String:
        append_string_literal(out_, v.as_string());
        return;
      case Value::Kind::Array:
        write_array(v.as_array(), depth);
        return;
      case Value::Kind::Object:
        write_object(v.as_object(), depth);
        return;
    }
  }

 private:
  void append_float(double d) {
    // append_float_repr is given a std::string, so the other output kinds receive the digits
    // through a temporary string.
    if constexpr (std::is_same_v<Out, std::string>) {
      append_float_repr(out_, d);
    } else {
      std::string digits;
      append_float_repr(digits, d);
      out_.append(std::string_view(digits));
    }
  }

  using Member = std::pair<std::string, Value>;

  void write_array(const Value::Array& items, std::size_t depth) {
    if (items.empty()) {
      append_text(out_, "[]");
      return;
    }
    // For [1, 2] at depth 0 the output is "[\n    1,\n    2\n]", with each comma written before
    // the next line break.
    out_.push_back('[');
    bool first = true;
    for (const Value& item : items) {
      if (!first) out_.push_back(',');
      first = false;
      append_indent(out_, depth + 1);
      write(item, depth + 1);
    }
    append_indent(out_, depth);
    out_.push_back(']');
  }

  void write_object(const Value::Object& members, std::size_t depth) {
    if (members.empty()) {
      append_text(out_, "{}");
      return;
    }
    // Nested objects push their pointers above base and shrink back before returning. Entries are
    // read by index because those pushes may reallocate the vector.
    const std::size_t base = scratch_.size();
    for (const Member& member : members) scratch_.push_back(&member);
    // The sort is stable, so duplicate keys keep their insertion order.
    std::stable_sort(scratch_.begin() + static_cast<std::ptrdiff_t>(base), scratch_.end(),
                     [](const Member* a, const Member* b) { return code_point_less(a->first, b->first); });
    out_.push_back('{');
    for (std::size_t k = 0; k < members.size(); ++k) {
      if (k > 0) out_.push_back(',');
      const Member* member = scratch_[base + k];
      append_indent(out_, depth + 1);
      append_string_literal(out_, member->first);
      append_text(out_, ": ");
      write(member->second, depth + 1);
    }
    // Restores the scratch list to what the enclosing object expects.
    scratch_.resize(base);
    append_indent(out_, depth);
    out_.push_back('}');
  }

  Out& out_;
  std::vector<const Member*> scratch_;
};

template <typename Out>
void append_string_literal(Out& out, std::string_view text) {
  out.push_back('"');
  std::size_t i = 0;
  const std::size_t size = text.size();
  // Copies each run of bytes that need no escape in one piece, then escapes the single byte or
  // character that stopped the run.
  while (i < size) {
    std::size_t run = i;
    while (run < size && !needs_escape(static_cast<unsigned char>(text[run]))) ++run;
    out.append(text.substr(i, run - i));
    i = run;
    if (i >= size) break;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out.append(std::string_view("\\\""));
        ++i;
        continue;
      case '\\':
        out.append(std::string_view("\\\\"));
        ++i;
        continue;
      case '\n':
        out.append(std::string_view("\\n"));
        ++i;
        continue;
      case '\r':
        out.append(std::string_view("\\r"));
        ++i;
        continue;
      case '\t':
        out.append(std::string_view("\\t"));
        ++i;
        continue;
      case '\b':
        out.append(std::string_view("\\b"));
        ++i;
        continue;
      case '\f':
        out.append(std::string_view("\\f"));
        ++i;
        continue;
      default:
        break;
    }
    if (c < 0x80) {
      append_u_escape(out, c);
      ++i;
      continue;
    }
    char32_t cp = vellox::text::next_lossless(text, i, vellox::text::Form::wtf8);
    // Above U+FFFF the code point is split into a pair. For 0x1F600, 0xF600 gives 0xD800 + 0x3D =
    // 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      append_u_escape(out, 0xD800 + (cp >> 10));
      append_u_escape(out, 0xDC00 + (cp & 0x3FF));
    } else {
      append_u_escape(out, cp);
    }
  }
  out.push_back('"');
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) { append_string_literal(out, text); }

std::string dump_pretty(const Value& v) {
  std::string out;
  Writer<std::string>(out).write(v, 0);
  return out;
}

void write_pretty(vellox::text::ChunkedOutput& out, const Value& v, std::size_t depth) {
  Writer<vellox::text::ChunkedOutput>(out).write(v, depth);
}

bool has_json_form(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Double:
      // Counts the out-of-range literal as writable, as write prints it verbatim.
      return v.out_of_range_literal() != nullptr || std::isfinite(v.as_double());
    case Value::Kind::Array:
      return std::all_of(v.as_array().begin(), v.as_array().end(),
                         [](const Value& item) { return has_json_form(item); });
    case Value::Kind::Object:
      return std::all_of(v.as_object().begin(), v.as_object().end(),
                         [](const auto& member) { return has_json_form(member.second); });
    default:
      return true;
  }
}

}  // namespace json
