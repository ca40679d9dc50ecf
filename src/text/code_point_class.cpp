#include "src/text/code_point_class.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "src/text/utf8.h"

namespace vellox::text {

namespace {

enum ClassBit : std::uint8_t {
  kPrintable = 1,
  kSpace = 2,
  kWord = 4,
  kLetter = 8,
  kCaseIgnorable = 16,
  kCased = 32,  // cased and not case-ignorable
};

struct ClassRun {
  std::uint32_t first;
  std::uint8_t mask;
};

struct LowerRun {
  std::uint32_t first;
  std::uint32_t last;
  std::uint32_t stride;
  std::int32_t delta;
};

#include "src/text/code_point_tables.inc"

// upper_bound finds the first run that starts after c, so the run before it holds c. This needs
// the table sorted by first, with its first run starting at 0.
constexpr std::uint8_t class_mask_by_search(std::uint32_t c) {
  const auto* it = std::upper_bound(std::begin(kClassRuns), std::end(kClassRuns), c,
                                    [](std::uint32_t value, const ClassRun& run) { return value < run.first; });
  return (it - 1)->mask;
}

// The classes of the ASCII code points, worked out from the runs when the program is
// compiled: most text is ASCII, and this spares it the search.
struct AsciiMasks {
  std::uint8_t mask[0x80] = {};
  constexpr AsciiMasks() {
    for (std::uint32_t c = 0; c < 0x80; ++c) mask[c] = class_mask_by_search(c);
  }
};
constexpr AsciiMasks kAsciiMasks;

bool has(char32_t c, std::uint8_t bit) {
  if (c < 0x80) return (kAsciiMasks.mask[c] & bit) != 0;
  // Values beyond the Unicode range belong to no class.
  if (c > 0x10FFFF) return false;
  const auto* it = std::upper_bound(std::begin(kClassRuns), std::end(kClassRuns), static_cast<std::uint32_t>(c),
                                    [](std::uint32_t value, const ClassRun& run) { return value < run.first; });
  return ((it - 1)->mask & bit) != 0;
}

char32_t lower_code_point(char32_t c) {
  const auto* it = std::upper_bound(std::begin(kLowerRuns), std::end(kLowerRuns), static_cast<std::uint32_t>(c),
                                    [](std::uint32_t value, const LowerRun& run) { return value < run.first; });
  if (it == std::begin(kLowerRuns)) return c;
  --it;
  // A run maps every stride-th code point from first to last. For example, with first 0x100 and
  // stride 2, 0x102 maps, while 0x101 is returned unchanged.
  if (c > it->last || (c - it->first) % it->stride != 0) return c;
  // The sum is taken in 64 bits so that a negative delta cannot wrap.
  return static_cast<char32_t>(static_cast<std::int64_t>(c) + it->delta);
}

constexpr char32_t kCapitalIWithDot = 0x130;
constexpr char32_t kCombiningDotAbove = 0x307;
constexpr char32_t kCapitalSigma = 0x3A3;
constexpr char32_t kSmallSigma = 0x3C3;
constexpr char32_t kFinalSigma = 0x3C2;

// A capital sigma ends a word when a cased letter stands before it and none after it,
// case-ignorable characters (apostrophes, combining marks and the like) skipped.
bool is_final_sigma(std::u32string_view text, std::size_t at) {
  std::size_t before = at;
  while (before > 0 && has(text[before - 1], kCaseIgnorable)) --before;
  // A cased character must stand before the sigma once case-ignorable ones are skipped; otherwise
  // the sigma is not final.
  if (before == 0 || !has(text[before - 1], kCased)) return false;
  std::size_t after = at + 1;
  while (after < text.size() && has(text[after], kCaseIgnorable)) ++after;
  return after == text.size() || !has(text[after], kCased);
}

}  // namespace

bool is_printable(char32_t c) { return has(c, kPrintable); }
bool is_space(char32_t c) { return has(c, kSpace); }
bool is_word(char32_t c) { return has(c, kWord); }
bool is_letter(char32_t c) { return has(c, kLetter); }

std::u32string lower(std::u32string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == kCapitalIWithDot) {
      out += U'i';
      out += kCombiningDotAbove;
    } else if (c == kCapitalSigma) {
      out += is_final_sigma(text, i) ? kFinalSigma : kSmallSigma;
    } else {
      out += lower_code_point(c);
    }
  }
  return out;
}

std::string lower(std::string_view utf8) { return encode_lossless(lower(decode_lossless(utf8))); }

}  // namespace vellox::text
