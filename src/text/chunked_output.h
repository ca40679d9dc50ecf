#pragma once
// Text written in pieces: what is appended collects in a buffer that is handed to a
// receiver whenever it holds a chunk's worth, so that a long text (an outcome record, a log
// line) goes to its file without ever standing whole in memory. A receiver that keeps
// every piece gives the whole text; one that drops them gives only its length (size()).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vellox::text {

class ChunkedOutput {
 public:
  using Receiver = std::function<void(std::string_view)>;
  static constexpr std::size_t CHUNK_BYTES = 64 * 1024;

  explicit ChunkedOutput(Receiver receiver);
  ChunkedOutput(const ChunkedOutput&) = delete;
  ChunkedOutput& operator=(const ChunkedOutput&) = delete;

  void push_back(char c) {
    buffer_.push_back(c);
    if (buffer_.size() >= CHUNK_BYTES) flush();
  }
  // A piece longer than a chunk goes to the receiver as it stands, without a copy.
  void append(std::string_view piece);
  void append(std::size_t count, char c);
  // Hands what the buffer holds to the receiver. The owner calls it once at the end.
  void flush();
  // Bytes written so far, handed on or still buffered.
  std::size_t size() const { return handed_on_ + buffer_.size(); }

 private:
  Receiver receiver_;
  std::string buffer_;
  std::size_t handed_on_ = 0;
};

// What `write` writes into a chunked output, as one string.
std::string written_whole(const std::function<void(ChunkedOutput&)>& write);

// A receiver that appends every piece to `whole`.
ChunkedOutput::Receiver append_to(std::string& whole);
// A receiver that drops every piece: the output then only counts bytes.
ChunkedOutput::Receiver discard();

}  // namespace vellox::text
