/*
 * Checks that ChunkedOutput hands its bytes to a callback in whole buffer-sized chunks, passes a
 * long append through as one piece, and counts every byte it was given. It also checks that a repr
 * written through ChunkedOutput equals the same repr built in one string. The bytes repr is
 * checked the same way, for short texts and for texts spanning several chunks.
 */
#include "src/text/chunked_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/text/repr.h"

namespace {

using vellox::text::ChunkedOutput;

// Every size and boundary below is derived from the buffer size, so the tests follow it if it
// changes.
constexpr std::size_t CHUNK = ChunkedOutput::CHUNK_BYTES;

// The first two appends fill the buffer exactly, so the expected pieces show where the cuts fall.
// The buffered "head" run is one piece and the lone "x" another. The long piece passes through
// whole rather than being split into chunks, and flush hands on the trailing "y".
TEST(ChunkedOutput, HandsOnWholeChunksAndPassesLongPiecesThroughUncut) {
  std::vector<std::string> pieces;
  ChunkedOutput out([&pieces](std::string_view piece) { pieces.emplace_back(piece); });
  const std::string long_piece(CHUNK * 2 + 5, 'L');
  out.append("head");
  out.append(CHUNK - 4, ' ');  // exactly fills the buffer
  out.push_back('x');
  out.append(long_piece);
  out.push_back('y');
  // The size counts bytes already handed on as well as those still buffered: 4 + (CHUNK - 4) + 1 +
  // (2 * CHUNK + 5) + 1 = 3 * CHUNK + 7.
  EXPECT_EQ(out.size(), 4 + (CHUNK - 4) + 1 + long_piece.size() + 1);
  out.flush();
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[0], "head" + std::string(CHUNK - 4, ' '));
  EXPECT_EQ(pieces[1], "x");
  EXPECT_EQ(pieces[2], long_piece);
  EXPECT_EQ(pieces[3], "y");
}

TEST(ChunkedOutput, CountsWithoutKeepingWhenPiecesAreDiscarded) {
  // With discard() as the sink nothing is kept, yet size still sums every append: (3 * CHUNK + 1)
  // + (CHUNK + 7) + 1 = 4 * CHUNK + 9.
  ChunkedOutput counter(vellox::text::discard());
  counter.append(std::string(3 * CHUNK + 1, 'a'));
  counter.append(CHUNK + 7, 'b');
  counter.push_back('c');
  EXPECT_EQ(counter.size(), 4 * CHUNK + 9);
}

// A text longer than several chunks, with every kind of character the repr escapes or
// keeps: quotes, backslashes, controls, multi-byte and non-printable code points, a lone
// surrogate and bytes that are not UTF-8.
std::string long_mixed_text(char quote_mix) {
  std::string text;
  const std::string pieces[] = {
      "plain ascii words ", std::string(1, quote_mix), "\\",           "\t\n\r",       "\x01\x7f", "\xc3\xa9",
      "\xe2\x82\xac",       "\xf0\x9f\x98\x80",        "\xe2\x80\xa8", "\xed\xa0\x80", "\xff\xfe"};
  // The pieces repeat in order until the text passes 3 * CHUNK + 123 bytes, so its repr crosses
  // several chunk boundaries at varying offsets inside escapes.
  for (std::size_t i = 0; text.size() < 3 * CHUNK + 123; ++i) text += pieces[i % std::size(pieces)];
  return text;
}

TEST(ChunkedOutput, ReprWrittenInChunksIsTheWholeRepr) {
  using vellox::text::BadByte;
  using vellox::text::Form;
  // The texts cover the empty string, each choice of quote, and long texts of a plain letter or of
  // mixed escapes, each with either quote mixed in.
  const std::string texts[] = {"",
                               "it's",
                               "say \"hi\"",
                               "both ' and \"",
                               std::string(CHUNK * 2, 'q'),
                               long_mixed_text('\''),
                               long_mixed_text('"')};
  for (const std::string& text : texts) {
    // Every combination of Form and BadByte is compared, because each combination escapes
    // surrogates and bad bytes differently.
    for (const Form form : {Form::strict, Form::wtf8}) {
      for (const BadByte bad : {BadByte::surrogate_escape, BadByte::hex_escape}) {
        std::string whole;
        vellox::text::append_repr(whole, text, form, bad);
        EXPECT_EQ(
            vellox::text::written_whole([&](ChunkedOutput& out) { vellox::text::append_repr(out, text, form, bad); }),
            whole)
            << text.size();
      }
    }
    // The bytes repr of the same text must also come out the same whether chunked or built in one
    // string.
    std::string bytes;
    vellox::text::append_repr_bytes(bytes, text);
    EXPECT_EQ(vellox::text::written_whole([&](ChunkedOutput& out) { vellox::text::append_repr_bytes(out, text); }),
              bytes);
  }
}

}  // namespace
