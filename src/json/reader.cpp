/*
 * Parses JSON text into a Value with a recursive-descent Parser that walks a string_view by byte
 * index. Each reader either takes the index by reference or returns the index after what it read.
 * value picks string, object, array, a literal or number by the first byte, and arrays and objects
 * recurse through value with a depth checked by enter. Each failure throws ParseError with a byte
 * offset, which locate turns into a code-point count, line and column. Integers reach
 * Value::integer as text, and floats become doubles unless out of range.
 */
#include "src/json/reader.h"

#include <charconv>
#include <string>
#include <unordered_map>

#include "src/json/utf8.h"
#include "src/text/utf8.h"

namespace json {

namespace {

ParseError::Location locate(std::string_view document, std::size_t byte_offset) {
  if (byte_offset > document.size()) byte_offset = document.size();
  ParseError::Location p{0, 1, 0};
  std::size_t chars_since_newline = 0;
  for (std::size_t i = 0; i < byte_offset; ++i) {
    const unsigned char c = static_cast<unsigned char>(document[i]);
    if ((c & 0xC0) == 0x80) continue;
    ++p.chars;
    ++chars_since_newline;
    if (c == '\n') {
      ++p.line;
      chars_since_newline = 0;
    }
  }
  p.column = chars_since_newline + 1;
  return p;
}

std::string format_message(const std::string& reason, const ParseError::Location& p) {
  return reason + ": line " + std::to_string(p.line) + " column " + std::to_string(p.column) + " (char " +
         std::to_string(p.chars) + ")";
}

// Only these four bytes separate tokens; other Unicode white space outside strings is an error.
bool is_white(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Objects with more members than this look keys up through a hash index.
constexpr std::size_t LINEAR_KEY_SEARCH_LIMIT = 16;

class Parser {
 public:
  explicit Parser(std::string_view text) : s_(text) {}

  Value document() {
    // A leading byte-order mark is refused at offset 0 rather than skipped.
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") fail("Unexpected UTF-8 BOM (decode using utf-8-sig)", 0);
    std::size_t idx = skip_white(0);
    Value v = value(idx, 0);
    idx = skip_white(idx);
    // Anything but white space after the first value fails here: "01" reads 0 and stops at the
    // '1'.
    if (idx != s_.size()) fail("Extra data", idx);
    return v;
  }

 private:
  [[noreturn]] void fail(const char* reason, std::size_t at) { throw ParseError(reason, s_, at); }

  std::size_t skip_white(std::size_t idx) const {
    while (idx < s_.size() && is_white(s_[idx])) ++idx;
    return idx;
  }

  bool literal_at(std::size_t idx, std::string_view word) const { return s_.substr(idx, word.size()) == word; }

  // Reads the value at idx and moves idx past it.
  Value value(std::size_t& idx, std::size_t depth) {
    if (idx >= s_.size()) fail("Expecting value", idx);
    switch (s_[idx]) {
      case '"': {
        std::string text;
        idx = string(idx + 1, text);
        return Value(std::move(text));
      }
      case '{':
        return object(idx, depth + 1);
      case '[':
        return array(idx, depth + 1);
      case 'n':
        if (literal_at(idx, "null")) {
          idx += 4;
          return Value();
        }
        break;
      case 't':
        if (literal_at(idx, "true")) {
          idx += 4;
          return Value(true);
        }
        break;
      case 'f':
        if (literal_at(idx, "false")) {
          idx += 5;
          return Value(false);
        }
        break;
      default:
        break;
    }
    // Digits, '-' and every other byte land here. number reports "Expecting value" when no number
    // starts at idx, which also covers a misspelled literal such as "nul".
    return number(idx);
  }

  // A top-level container has depth 1. Depth MAX_NESTING_DEPTH + 1 is refused before anything
  // inside it is read, which bounds the recursion.
  void enter(std::size_t depth, std::size_t at) {
    if (depth > MAX_NESTING_DEPTH) {
      fail(("Nesting deeper than " + std::to_string(MAX_NESTING_DEPTH) + " levels").c_str(), at);
    }
  }

  Value array(std::size_t& idx, std::size_t depth) {
    enter(depth, idx);
    Value::Array items;
    idx = skip_white(idx + 1);
    // A trailing comma, as in [1,], makes value fail with "Expecting value" at the ']'. Running
    // out of text inside the array fails in value too.
    if (idx >= s_.size() || s_[idx] != ']') {
      while (true) {
        items.push_back(value(idx, depth));
        idx = skip_white(idx);
        if (idx < s_.size() && s_[idx] == ']') break;
        if (idx >= s_.size() || s_[idx] != ',') fail("Expecting ',' delimiter", idx);
        idx = skip_white(idx + 1);
      }
    }
    ++idx;
    return Value(std::move(items));
  }

  Value object(std::size_t& idx, std::size_t depth) {
    enter(depth, idx);
    Value::Object members;
    // Stays empty until the object reaches LINEAR_KEY_SEARCH_LIMIT members, and add_member fills
    // it then.
    std::unordered_map<std::string, std::size_t> index;  // filled once the object grows large
    idx = skip_white(idx + 1);
    if (idx >= s_.size() || s_[idx] != '}') {
      while (true) {
        // A trailing comma, as in {"a":1,}, fails here at the '}'.
        if (idx >= s_.size() || s_[idx] != '"') fail("Expecting property name enclosed in double quotes", idx);
        std::string key;
        idx = string(idx + 1, key);
        idx = skip_white(idx);
        if (idx >= s_.size() || s_[idx] != ':') fail("Expecting ':' delimiter", idx);
        idx = skip_white(idx + 1);
        Value member = value(idx, depth);
        add_member(members, index, std::move(key), std::move(member));
        idx = skip_white(idx);
        if (idx < s_.size() && s_[idx] == '}') break;
        if (idx >= s_.size() || s_[idx] != ',') fail("Expecting ',' delimiter", idx);
        idx = skip_white(idx + 1);
      }
    }
    ++idx;
    return Value(std::move(members));
  }

  // A repeated key keeps its first place and takes the last value.
  static void add_member(Value::Object& members, std::unordered_map<std::string, std::size_t>& index, std::string key,
                         Value member) {
    // For example, {"a":1,"b":2,"a":3} gives [("a",3),("b",2)].
    if (members.size() < LINEAR_KEY_SEARCH_LIMIT) {
      for (auto& existing : members) {
        if (existing.first == key) {
          existing.second = std::move(member);
          return;
        }
      }
      members.emplace_back(std::move(key), std::move(member));
      return;
    }
    // On the first call past the limit, every existing member is indexed. Each later insert goes
    // through the index, so it stays in step with members.
    if (index.empty()) {
      for (std::size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
    }
    // key is copied into the index before it is moved into members. Swapping the two would store a
    // moved-from key.
    auto [slot, inserted] = index.emplace(key, members.size());
    if (!inserted) {
      members[slot->second].second = std::move(member);
      return;
    }
    members.emplace_back(std::move(key), std::move(member));
  }

  // Reads 4 hex digits at at; -1 when one of them is not a hex digit.
  long hex4(std::size_t at) const {
    long v = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      int h = hex_value(s_[at + k]);
      if (h < 0) return -1;
      v = (v << 4) | h;
    }
    return v;
  }

  // Reads the text whose opening quote is at end - 1 into out; gives the index after
  // the closing quote.
  std::size_t string(std::size_t end, std::string& out) {
    // Position of the opening quote, used in "Unterminated string" errors.
    const std::size_t begin = end - 1;
    const std::size_t len = s_.size();
    while (true) {
      std::size_t next = end;
      char c = 0;
      // Copy the run up to the next quote or backslash, checking it on the way.
      while (next < len) {
        c = s_[next];
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') break;
        // Raw control bytes, such as a tab or a newline, must be escaped inside strings.
        if (u < 0x20) fail("Invalid control character at", next);
        if (u >= 0x80) {
          // Multi-byte sequences are validated as they are skipped. On a bad one, the whole
          // document is rescanned for the message.
          const std::size_t size = vellox::text::decode_at(s_, next).size;
          if (size == 0) not_utf8();
          next += size;
          continue;
        }
        ++next;
      }
      if (next >= len) fail("Unterminated string starting at", begin);
      // The checked run is copied in one piece rather than byte by byte.
      out.append(s_, end, next - end);
      ++next;
      if (c == '"') return next;
      if (next == len) fail("Unterminated string starting at", begin);
      c = s_[next];
      if (c != 'u') {
        end = next + 1;
        char decoded = 0;
        switch (c) {
          case '"':
            decoded = '"';
            break;
          case '\\':
            decoded = '\\';
            break;
          case '/':
            decoded = '/';
            break;
          case 'b':
            decoded = '\b';
            break;
          case 'f':
            decoded = '\f';
            break;
          case 'n':
            decoded = '\n';
            break;
          case 'r':
            decoded = '\r';
            break;
          case 't':
            decoded = '\t';
            break;
          default:
            fail("Invalid \\escape", end - 2);
        }
        out.push_back(decoded);
        continue;
      }
      ++next;
      end = next + 4;
      // Requires the four hex digits plus at least one byte after them, which a closing quote
      // needs anyway.
      if (end >= len) fail("Invalid \\uXXXX escape", next - 1);
      long code = hex4(next);
      if (code < 0) fail("Invalid \\uXXXX escape", end - 5);
      char32_t cp = static_cast<char32_t>(code);
      // A high surrogate escape directly followed by a low surrogate escape is one
      // astral character; any other surrogate stays alone.
      if (cp >= 0xD800 && cp <= 0xDBFF && end + 6 < len && s_[end] == '\\' && s_[end + 1] == 'u') {
        long low = hex4(end + 2);
        // A second escape with bad hex digits fails. A valid one that is not a low surrogate
        // leaves end unchanged, so it is read on the next pass.
        if (low < 0) fail("Invalid \\uXXXX escape", end + 1);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
          end += 6;
        }
      }
      vellox::text::append_utf8(out, cp);
    }
  }

  // Rescans from the start, so the message names the first fault in the document. The fallback
  // text is used if the scan finds none.
  [[noreturn]] void not_utf8() {
    auto fault = utf8::find_fault(s_);
    throw ParseError(fault ? utf8::describe(s_, *fault) : std::string("text is not valid UTF-8"));
  }

  // Accepts an optional '-', then a single 0 or digits not starting with 0, then an optional
  // fraction that needs a digit after '.', then an optional exponent that needs a digit. Anything
  // that does not fit is left unread: "1." stops before the '.'.
  Value number(std::size_t& idx) {
    const std::size_t start = idx;
    const std::size_t len = s_.size();
    std::size_t i = idx;
    if (s_[i] == '-') {
      ++i;
      if (i >= len) fail("Expecting value", start);
    }
    if (s_[i] >= '1' && s_[i] <= '9') {
      ++i;
      while (i < len && is_digit(s_[i])) ++i;
    } else if (s_[i] == '0') {
      ++i;
    } else {
      fail("Expecting value", start);
    }
    bool is_float = false;
    if (i + 1 < len && s_[i] == '.' && is_digit(s_[i + 1])) {
      is_float = true;
      i += 2;
      while (i < len && is_digit(s_[i])) ++i;
    }
    if (i + 1 < len && (s_[i] == 'e' || s_[i] == 'E')) {
      std::size_t e_start = i;
      ++i;
      if (i + 1 < len && (s_[i] == '-' || s_[i] == '+')) ++i;
      std::size_t digits_start = i;
      while (i < len && is_digit(s_[i])) ++i;
      if (i > digits_start) {
        is_float = true;
      } else {
        // An exponent with no digits is handed back, so the 'e' becomes the next unread byte.
        i = e_start;
      }
    }
    idx = i;
    std::string_view text = s_.substr(start, i - start);
    if (!is_float) return Value::integer(std::string(text));
    return float_value(text);
  }

  static Value float_value(std::string_view text) {
    double d = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), d);
    // When from_chars reports the value out of range, the decimal exponent decides. "1e400" has
    // 400 and is kept as text. "1e-400" has -400 and becomes a zero with the sign as written.
    if (result.ec == std::errc()) return Value(d);
    // Out of range: beyond the largest double it is kept as written; below the
    // smallest it is zero, as every reader of doubles makes it.
    const bool negative = text.front() == '-';
    if (decimal_exponent(text) >= 0) return Value::out_of_range_number(std::string(text));
    return Value(negative ? -0.0 : 0.0);
  }

  // The power of ten of the first non-zero digit of a number literal (saturating).
  static long long decimal_exponent(std::string_view text) {
    std::size_t i = text.front() == '-' ? 1 : 0;
    long long position = -1;  // power of ten of the digit at i
    std::size_t int_digits = 0;
    std::size_t j = i;
    while (j < text.size() && is_digit(text[j])) {
      ++int_digits;
      ++j;
    }
    long long first = 0;
    bool found = false;
    for (std::size_t k = i; k < i + int_digits; ++k) {
      if (text[k] != '0') {
        first = static_cast<long long>(int_digits - (k - i)) - 1;
        found = true;
        break;
      }
    }
    std::size_t k = j;
    if (k < text.size() && text[k] == '.') {
      ++k;
      position = -1;
      while (k < text.size() && is_digit(text[k])) {
        if (!found && text[k] != '0') {
          first = position;
          found = true;
        }
        --position;
        ++k;
      }
    }
    long long exponent = 0;
    if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
      ++k;
      bool minus = false;
      if (text[k] == '+' || text[k] == '-') minus = text[k++] == '-';
      for (; k < text.size(); ++k) {
        // Stops growing once past 10^9, so the exponent cannot overflow.
        if (exponent < 1000000000) exponent = exponent * 10 + (text[k] - '0');
      }
      if (minus) exponent = -exponent;
    }
    if (!found) return -1;
    return first + exponent;
  }

  std::string_view s_;
};

}  // namespace

ParseError::ParseError(const std::string& reason, std::string_view document, std::size_t byte_offset)
    : ParseError(reason, locate(document, byte_offset)) {}

// what() carries the full message with its location, while reason_ keeps the bare reason.
ParseError::ParseError(const std::string& reason, const Location& at)
    : std::runtime_error(format_message(reason, at)),
      reason_(reason),
      position_(at.chars),
      line_(at.line),
      column_(at.column) {}

// Used for UTF-8 faults: the message is kept as given, with no line or column added to it.
ParseError::ParseError(const std::string& message) : std::runtime_error(message), reason_(message) {}

Value parse(std::string_view utf8_text) { return Parser(utf8_text).document(); }

}  // namespace json
