/*
 * Buffers appended text and hands it to a receiver in chunks, counting what has gone on so that
 * size() covers both the handed-on and the buffered bytes. Callers append and then call flush
 * once. written_whole and the two receiver makers wrap this for whole-string and count-only use.
 */
#include "src/text/chunked_output.h"

#include <utility>

namespace vellox::text {

ChunkedOutput::ChunkedOutput(Receiver receiver) : receiver_(std::move(receiver)) { buffer_.reserve(CHUNK_BYTES); }

void ChunkedOutput::append(std::string_view piece) {
  if (buffer_.size() + piece.size() < CHUNK_BYTES) {
    buffer_.append(piece);
    return;
  }
  flush();
  if (piece.size() < CHUNK_BYTES) {
    buffer_.append(piece);
    return;
  }
  // A piece of a chunk or more skips the buffer. The flush before it keeps the bytes in order.
  receiver_(piece);
  handed_on_ += piece.size();
}

void ChunkedOutput::append(std::size_t count, char c) {
  while (count > 0) {
    const std::size_t room = CHUNK_BYTES - buffer_.size();
    const std::size_t now = count < room ? count : room;
    buffer_.append(now, c);
    count -= now;
    if (buffer_.size() >= CHUNK_BYTES) flush();
  }
}

void ChunkedOutput::flush() {
  if (buffer_.empty()) return;
  receiver_(buffer_);
  handed_on_ += buffer_.size();
  buffer_.clear();
}

std::string written_whole(const std::function<void(ChunkedOutput&)>& write) {
  std::string whole;
  ChunkedOutput out(append_to(whole));
  write(out);
  out.flush();
  return whole;
}

ChunkedOutput::Receiver append_to(std::string& whole) {
  return [&whole](std::string_view piece) { whole.append(piece); };
}

ChunkedOutput::Receiver discard() {
  return [](std::string_view) {};
}

}  // namespace vellox::text
