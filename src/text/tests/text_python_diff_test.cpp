// Compares the text helpers with Python itself: classes and lower case of every code
// point, strict decoding messages and surrogate-escaped decoding of a spread of byte
// strings, and repr of every code point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/text/code_point_class.h"
#include "src/text/repr.h"
#include "src/text/utf8.h"
#include "tests/support/python_oracle.h"

namespace vellox::text {
namespace {

// Path of the Python script asked for each answer below.
constexpr const char* kOracle = "src/text/tests/text_oracle.py";

// Encodes each code point with append_utf8, surrogates in their three-byte form, so any code point
// text becomes bytes readable in Form::wtf8.
std::string wtf8(std::u32string_view text) {
  std::string out;
  for (const char32_t c : text) append_utf8(out, c);
  return out;
}

// Every code point, in texts of a few thousand each.
std::vector<std::u32string> all_code_points() {
  // 0x110 texts of 0x1000 code points each, together covering U+0000..U+10FFFF with surrogates
  // included.
  std::vector<std::u32string> texts;
  for (char32_t first = 0; first < 0x110000; first += 0x1000) {
    std::u32string text;
    for (char32_t c = first; c < first + 0x1000; ++c) text.push_back(c);
    texts.push_back(text);
  }
  return texts;
}

TEST(TextPythonDiff, ClassesOfEveryCodePoint) {
  // One empty input is sent. The answer is expected to hold one byte of class bits per code point,
  // indexed by the code point.
  const std::vector<std::string> answer = test::ask_python_oracle(kOracle, {""}, {"classes"});
  ASSERT_EQ(answer[0].size(), 0x110000u);
  int mismatches = 0;
  // Checking stops after 20 mismatches so a broad disagreement does not flood the output.
  for (char32_t c = 0; c < 0x110000 && mismatches < 20; ++c) {
    // Packs the four classes into bits as the oracle does: printable 1, space 2, word 4, letter 8.
    // A code point that is printable, a word character and a letter, but not space, gives 1 | 4 |
    // 8 = 13.
    const int ours = is_printable(c) | is_space(c) << 1 | is_word(c) << 2 | is_letter(c) << 3;
    const int python = static_cast<unsigned char>(answer[0][c]);
    if (ours != python) {
      ++mismatches;
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << ": ours " << ours << ", Python " << python;
    }
  }
}

TEST(TextPythonDiff, LowerCaseOfEveryCodePointAndOfSigmaInContext) {
  std::vector<std::u32string> texts = all_code_points();
  for (std::u32string& text : texts) {
    // Surrogates are removed before lowering, so these texts hold only non-surrogate code points.
    std::erase_if(text, [](char32_t c) { return is_surrogate(c); });
  }
  // Capital sigma at word ends, alone, around apostrophes, before a letter, after a digit and
  // around combining marks. Its lower form depends on the characters around it.
  texts.push_back(U"\u039F\u0394\u039F\u03A3 \u03A3 A\u03A3' A'\u03A3 \u03A3A 1\u03A3 A\u0345\u03A3\u0301");
  // Code points whose lower form differs from a plain one-to-one mapping: dotted capital I,
  // capital sharp s, Ohm sign, Kelvin sign, and one from outside the BMP.
  texts.push_back(U"\u0130STANBUL \u1E9E \u2126 \u212A \U00010400");
  std::vector<std::string> inputs;
  for (const auto& text : texts) inputs.push_back(wtf8(text));
  const std::vector<std::string> answers = test::ask_python_oracle(kOracle, inputs, {"lower"});
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(wtf8(lower(texts[i])), answers[i]) << "text " << i;
    // The byte-string overload of lower must agree with the code point overload on the same text.
    EXPECT_EQ(lower(inputs[i]), answers[i]) << "text " << i;
  }
}

TEST(TextPythonDiff, ReprOfEveryCodePoint) {
  std::vector<std::u32string> texts = all_code_points();
  // Texts holding one or both quote kinds check which quote repr picks.
  texts.push_back(U"it's");
  texts.push_back(U"\"it's\"");
  texts.push_back(U"say \"hi\"");
  std::vector<std::string> inputs;
  for (const auto& text : texts) inputs.push_back(wtf8(text));
  const std::vector<std::string> answers = test::ask_python_oracle(kOracle, inputs, {"repr"});
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(repr(texts[i]), answers[i]) << "text " << i;
    // The bytes are read in wtf8 form so surrogates appear as code points, matching repr of the
    // code point text.
    EXPECT_EQ(repr(inputs[i], Form::wtf8), answers[i]) << "text " << i;
  }
}

TEST(TextPythonDiff, ReprOfEveryByte) {
  std::vector<std::string> inputs;
  // Each byte is followed by a single quote so quote choice is exercised. For the byte '"' the
  // text holds both quotes.
  for (int b = 0; b < 256; ++b) inputs.push_back(std::string(1, static_cast<char>(b)) + "'");
  // Both quotes in the other order, double after single.
  inputs.push_back("'\"");
  const std::vector<std::string> answers = test::ask_python_oracle(kOracle, inputs, {"bytes"});
  for (std::size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(repr_bytes(inputs[i]), answers[i]) << i;
}

// Every lead byte with every second byte, each third byte after the leads that take one,
// and truncations, behind a prefix so that positions vary.
std::vector<std::string> byte_strings() {
  std::vector<std::string> out;
  // Prefixes cycle by lead byte, so faults fall at positions 0, 2 or 2 behind an already decoded
  // é.
  const std::string prefixes[] = {"", "ab", "\xC3\xA9"};
  for (unsigned a = 0x80; a < 0x100; ++a) {
    const std::string prefix = prefixes[a % 3];
    out.push_back(prefix + static_cast<char>(a));
    for (unsigned b = 0; b < 0x100; ++b) {
      out.push_back(prefix + static_cast<char>(a) + static_cast<char>(b) + "z");
      out.push_back(prefix + static_cast<char>(a) + static_cast<char>(b));
      // Third bytes are tried only for three- and four-byte leads. The second byte spans
      // 0x70..0xCF, which crosses every boundary of the narrowed ranges (0x80, 0x8F, 0x90, 0x9F,
      // 0xA0, 0xBF).
      if (a >= 0xE0 && a <= 0xF4 && b >= 0x70 && b < 0xD0) {
        // Third bytes on both sides of the continuation range 0x80..0xBF.
        for (unsigned c : {0x00u, 0x7Fu, 0x80u, 0xBFu, 0xC0u}) {
          out.push_back(prefix + static_cast<char>(a) + static_cast<char>(b) + static_cast<char>(c));
          out.push_back(prefix + static_cast<char>(a) + static_cast<char>(b) + static_cast<char>(c) + "\x80" + "z");
        }
      }
    }
  }
  return out;
}

TEST(TextPythonDiff, StrictMessagesAndLosslessDecoding) {
  const std::vector<std::string> inputs = byte_strings();
  std::vector<test::OracleRecord> records;
  for (const std::string& bytes : inputs) records.push_back({bytes});
  const std::vector<test::OracleRecord> answers = test::run_python_oracle(kOracle, records, {"decode"});
  int mismatches = 0;
  for (std::size_t i = 0; i < inputs.size() && mismatches < 20; ++i) {
    const std::string& bytes = inputs[i];
    // Each answer holds two fields: the strict message, or none for valid bytes, and the
    // surrogate-escaped decoding as wtf8 bytes.
    ASSERT_EQ(answers[i].size(), 2u);
    const auto fault = find_fault(bytes);
    // An empty field stands for valid input, matching the oracle's empty field.
    const test::OracleField ours = fault ? test::OracleField(describe_fault(bytes, *fault)) : std::nullopt;
    const std::u32string decoded = decode_lossless(bytes);
    // One mismatch covers any of three checks: the strict message, the lossless decoding, and the
    // round trip back to the original bytes.
    if (ours != answers[i][0] || wtf8(decoded) != answers[i][1] || encode_lossless(decoded) != bytes) {
      ++mismatches;
      ADD_FAILURE() << "bytes " << repr_bytes(bytes) << ": ours " << ours.value_or("valid") << ", Python "
                    << answers[i][0].value_or("valid");
    }
  }
}

}  // namespace
}  // namespace vellox::text
