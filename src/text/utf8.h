#pragma once
// UTF-8 decoding and encoding. Strict decoding accepts exactly what a strict decoder
// accepts (no encoded surrogates, no overlong forms, nothing above U+10FFFF) and names
// the first fault in that decoder's words. Lossless decoding turns each byte that does
// not decode into one of the code points U+DC80..U+DCFF (a surrogate escape), and lossless
// encoding turns those back into the same bytes, so any byte string survives the trip.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vellox::text {

// Which byte sequences count as code points.
enum class Form {
  strict,  // well-formed UTF-8 only
  wtf8,    // also lone surrogates U+D800..U+DFFF in their three-byte form (texts that keep
           // a surrogate from a \u escape, to write it back as the escape it came from)
};

// A decoded code point and the bytes it takes; size 0 when the bytes there are not one.
struct CodePoint {
  char32_t value;
  std::size_t size;
};

// Decodes the code point that starts at text[pos] (pos < text.size()).
CodePoint decode_at(std::string_view text, std::size_t pos, Form form = Form::strict);

// Decodes the code point that ends just before text[end] (end > 0); size 0 when the bytes
// before end do not end with one whole code point.
CodePoint decode_before(std::string_view text, std::size_t end, Form form = Form::strict);

constexpr char32_t kEscapedByteBase = 0xDC00;

inline bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The code point at text[pos], or the surrogate escape of the byte there when it starts
// none; moves pos past what it read.
char32_t next_lossless(std::string_view text, std::size_t& pos, Form form = Form::strict);

std::u32string decode_lossless(std::string_view bytes, Form form = Form::strict);

// U+DC80..U+DCFF become the bytes 0x80..0xFF again; every other code point (other
// surrogates included) is written in its UTF-8 form.
std::string encode_lossless(std::u32string_view text);

// Appends the UTF-8 form of one code point; surrogates take their three-byte form.
void append_utf8(std::string& out, char32_t c);

// Number of code points of a lossless decoding (each undecodable byte counts one).
std::size_t lossless_length(std::string_view bytes);

// Number of code points of valid UTF-8 (continuation bytes are not counted).
std::size_t code_points(std::string_view utf8);

// Where and why bytes are not strict UTF-8: the bad sequence covers [start, end), and
// reason is "invalid start byte", "invalid continuation byte" or "unexpected end of data".
struct DecodeFault {
  std::size_t start;
  std::size_t end;
  const char* reason;
};

// The first fault, or nothing for valid UTF-8. Reads ASCII runs eight bytes at a time.
std::optional<DecodeFault> find_fault(std::string_view bytes);

// The strict decoder's message for a fault, e.g.
// "'utf-8' codec can't decode byte 0xff in position 0: invalid start byte".
std::string describe_fault(std::string_view bytes, const DecodeFault& fault);

}  // namespace vellox::text
