#include "src/json/writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "src/common/failures.h"
#include "src/json/float_format.h"
#include "src/text/utf8.h"

namespace json {

namespace {

constexpr char HEX[] = "0123456789abcdef";

void append_u_escape(std::string& out, char32_t unit) {
  out += "\\u";
  out.push_back(HEX[(unit >> 12) & 0xF]);
  out.push_back(HEX[(unit >> 8) & 0xF]);
  out.push_back(HEX[(unit >> 4) & 0xF]);
  out.push_back(HEX[unit & 0xF]);
}

bool needs_escape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '"' || c == '\\' || c >= 0x80; }

// Orders texts by their code points, an undecodable byte counting as its surrogate
// escape. Byte order is code point order as long as the first differing bytes are both
// ASCII (or one text ends there): a sequence cut short before them is cut short in both.
// Otherwise both texts are read again code point by code point.
bool code_point_less(std::string_view a, std::string_view b) {
  const auto [end_a, end_b] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  const std::size_t at = static_cast<std::size_t>(end_a - a.begin());
  const bool a_ends = at == a.size();
  const bool b_ends = at == b.size();
  if (a_ends || b_ends) {
    if (a_ends && (b_ends || static_cast<unsigned char>(b[at]) < 0x80)) return !b_ends;
    if (b_ends && static_cast<unsigned char>(a[at]) < 0x80) return false;
  } else if (static_cast<unsigned char>(a[at]) < 0x80 && static_cast<unsigned char>(b[at]) < 0x80) {
    return static_cast<unsigned char>(a[at]) < static_cast<unsigned char>(b[at]);
  }
  std::size_t i = 0;
  std::size_t k = 0;
  while (i < a.size() && k < b.size()) {
    const char32_t x = vellox::text::next_lossless(a, i, vellox::text::Form::wtf8);
    const char32_t y = vellox::text::next_lossless(b, k, vellox::text::Form::wtf8);
    if (x != y) return x < y;
  }
  return i == a.size() && k < b.size();
}

void append_indent(std::string& out, std::size_t depth) {
  out.push_back('\n');
  out.append(depth * 4, ' ');
}

// Writes one value; the member order of objects is sorted in one scratch list shared
// by all depths, so that no list is allocated per object.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void write(const Value& v, std::size_t depth) {
    switch (v.kind()) {
      case Value::Kind::Null:
        out_ += "null";
        return;
      case Value::Kind::Bool:
        out_ += v.as_bool() ? "true" : "false";
        return;
      case Value::Kind::Integer:
        out_ += v.integer_digits();
        return;
      case Value::Kind::Double: {
        if (const std::string* literal = v.out_of_range_literal()) {
          out_ += *literal;
          return;
        }
        const double d = v.as_double();
        if (!std::isfinite(d)) throw vellox::InvalidValueError("Out of range float values are not JSON compliant");
        append_float_repr(out_, d);
        return;
      }
      case Value::Kind::String:
        append_json_string(out_, v.as_string());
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
  using Member = std::pair<std::string, Value>;

  void write_array(const Value::Array& items, std::size_t depth) {
    if (items.empty()) {
      out_ += "[]";
      return;
    }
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
      out_ += "{}";
      return;
    }
    const std::size_t base = scratch_.size();
    for (const Member& member : members) scratch_.push_back(&member);
    std::stable_sort(scratch_.begin() + static_cast<std::ptrdiff_t>(base), scratch_.end(),
                     [](const Member* a, const Member* b) { return code_point_less(a->first, b->first); });
    out_.push_back('{');
    for (std::size_t k = 0; k < members.size(); ++k) {
      if (k > 0) out_.push_back(',');
      const Member* member = scratch_[base + k];
      append_indent(out_, depth + 1);
      append_json_string(out_, member->first);
      out_ += ": ";
      write(member->second, depth + 1);
    }
    scratch_.resize(base);
    append_indent(out_, depth);
    out_.push_back('}');
  }

  std::string& out_;
  std::vector<const Member*> scratch_;
};

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out.push_back('"');
  std::size_t i = 0;
  const std::size_t size = text.size();
  while (i < size) {
    std::size_t run = i;
    while (run < size && !needs_escape(static_cast<unsigned char>(text[run]))) ++run;
    out.append(text, i, run - i);
    i = run;
    if (i >= size) break;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        ++i;
        continue;
      case '\\':
        out += "\\\\";
        ++i;
        continue;
      case '\n':
        out += "\\n";
        ++i;
        continue;
      case '\r':
        out += "\\r";
        ++i;
        continue;
      case '\t':
        out += "\\t";
        ++i;
        continue;
      case '\b':
        out += "\\b";
        ++i;
        continue;
      case '\f':
        out += "\\f";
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

std::string dump_pretty(const Value& v) {
  std::string out;
  Writer(out).write(v, 0);
  return out;
}

}  // namespace json
