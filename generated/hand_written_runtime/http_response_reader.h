#pragma once
// Reads one HTTP/1.1 answer from a byte stream: the status line and headers, interim 1xx
// answers skipped, and a body framed by chunked transfer coding, by Content-Length or by
// the end of the connection. A stream that ends before the framing says the answer is
// whole is a failure, never a short success.
#include <cstddef>
#include <cstdint>

#include "generated/hand_written_runtime/http_transport.h"

namespace vellox::api::http {

// The header blocks of one answer (interim ones and trailers included) may take this many
// bytes; a longer one is refused.
inline constexpr std::size_t MAX_HEADER_BYTES = 256 * 1024;

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `capacity` bytes into `buffer`; 0 when the stream has ended. Throws
  // std::runtime_error on a failure or a time-out.
  virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
};

// `has_body`: false for the answer to a HEAD request, which carries no body whatever its
// headers say. `max_body_bytes`: the most the body may hold; a Content-Length above it is
// refused before the body is read, and a body of another framing that outgrows it stops the
// transfer. Throws std::runtime_error for an answer that is not HTTP/1.x, is cut short,
// has headers beyond MAX_HEADER_BYTES or a body beyond `max_body_bytes`. `observer`, when
// given, is told when the body begins and after every piece of it.
HttpResponse read_response(ByteSource& source, bool has_body = true, std::size_t max_body_bytes = SIZE_MAX,
                           TransferObserver* observer = nullptr);

}  // namespace vellox::api::http
