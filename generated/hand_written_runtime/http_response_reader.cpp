#include "generated/hand_written_runtime/http_response_reader.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "generated/hand_written_runtime/answer_limit.h"
#include "generated/hand_written_runtime/ascii_case.h"

namespace vellox::api::http {
namespace {

// A Content-Length beyond this is not reserved up front; the buffer then grows as usual.
constexpr std::size_t kMaxReservation = std::size_t{1} << 31;

// An answer of unknown length (chunked, or ended by the connection) that outgrows
// kSmallBody gets one reservation of kLargeBodyReservation bytes of address space. Pages
// are only backed as the body fills them, so a large body is neither copied on growth nor
// resident twice, as it would be if the buffer grew by doubling; only the first
// kSmallBody bytes are moved.
constexpr std::size_t kSmallBody = std::size_t{1} << 20;
constexpr std::size_t kLargeBodyReservation = std::size_t{1} << 30;

// Bodies from this size on ask for transparent huge pages, so that filling them takes a
// page fault per 2 MiB instead of per 4 KiB.
constexpr std::size_t kHugePageBody = std::size_t{8} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// How much is asked of the stream at a time.
constexpr std::size_t kReadSize = 64 * 1024;

constexpr const char* kCutInHeaders = "The server closed the connection before the answer's headers were complete";
constexpr const char* kCutInBody = "The server closed the connection before the answer's body was complete";

const std::string kHeadersTooLong =
    "The answer's headers are longer than " + std::to_string(MAX_HEADER_BYTES) + " bytes; the answer was refused";
const std::string kChunkLineTooLong = "The answer's chunked body is not valid: a chunk size line is too long";

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Advice only: where the system has no transparent huge pages the call fails harmlessly.
void advise_huge_pages(std::string& body) {
  if (body.capacity() < kHugePageBody) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(body.data());
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + body.capacity()) & ~(kHugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

// The answer's body; its buffer is sized once, from Content-Length or at the point where
// an answer of unknown length stops being small. It never holds more than its limit.
class Body {
 public:
  Body(std::string& text, std::size_t limit, TransferObserver* observer)
      : text_(text), limit_(limit), observer_(observer) {}

  // The body begins; `total` is its announced length, when there is one.
  void begin(std::optional<std::uint64_t> total) {
    total_ = total;
    if (observer_ != nullptr) observer_->body_progress(0, total_);
  }

  void reserve(std::size_t capacity) {
    reserved_ = true;
    try {
      // A fresh buffer takes exactly what is asked, where growing the present one could take
      // twice its size instead.
      std::string sized;
      sized.reserve(capacity);
      sized.append(text_);
      text_.swap(sized);
    } catch (const std::bad_alloc&) {
      return;  // the buffer grows while the body arrives
    }
    advise_huge_pages(text_);
  }

  void append(const char* data, std::size_t length) {
    if (length > limit_ - text_.size()) {
      throw std::runtime_error(over_answer_limit("The answer's body is longer than", limit_));
    }
    if (!reserved_ && text_.size() + length > text_.capacity() && text_.size() + length > kSmallBody) {
      reserve(std::min(limit_, std::max(kLargeBodyReservation, text_.size() + length)));
    }
    text_.append(data, length);
    if (observer_ != nullptr) observer_->body_progress(text_.size(), total_);
  }

 private:
  std::string& text_;
  std::size_t limit_;
  TransferObserver* observer_;
  std::optional<std::uint64_t> total_;
  bool reserved_ = false;
};

// The stream with what has been read of it but not yet used.
class Input {
 public:
  explicit Input(ByteSource& source) : source_(source), buffer_(kReadSize) {}

  // One line without its line ending (CRLF or LF). `budget` is what the line may take,
  // line ending included; it is charged for what the line took.
  std::string_view line(std::size_t& budget, const char* cut_message, const std::string& too_long) {
    for (;;) {
      const auto newline = std::find(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
                                     buffer_.begin() + static_cast<std::ptrdiff_t>(end_), '\n');
      const std::size_t length = static_cast<std::size_t>(newline - buffer_.begin()) - begin_;
      if (newline != buffer_.begin() + static_cast<std::ptrdiff_t>(end_)) {
        if (length + 1 > budget) break;
        budget -= length + 1;
        std::string_view text(buffer_.data() + begin_, length);
        begin_ += length + 1;
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        return text;
      }
      if (length >= budget) break;
      if (!fill()) throw std::runtime_error(cut_message);
    }
    throw std::runtime_error(too_long);
  }

  // Hands up to `wanted` bytes to `body`; false when the stream has ended.
  bool pass(Body& body, std::size_t wanted, std::size_t& passed) {
    if (begin_ == end_ && !fill()) return false;
    passed = std::min(wanted, end_ - begin_);
    body.append(buffer_.data() + begin_, passed);
    begin_ += passed;
    return true;
  }

 private:
  // Reads more into the buffer, keeping what is unused; false when the stream has ended.
  bool fill() {
    if (begin_ > 0) {
      std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(begin_),
                buffer_.begin() + static_cast<std::ptrdiff_t>(end_), buffer_.begin());
      end_ -= begin_;
      begin_ = 0;
    }
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    const std::size_t got = source_.read(buffer_.data() + end_, buffer_.size() - end_);
    end_ += got;
    return got > 0;
  }

  ByteSource& source_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

// The status of "HTTP/1.x SSS reason": three digits from 100 on.
int parse_status_line(std::string_view line, std::string& reason) {
  const bool http =
      line.size() >= 12 && line.substr(0, 7) == "HTTP/1." && line[7] >= '0' && line[7] <= '9' && line[8] == ' ';
  if (!http) throw std::runtime_error("The server's answer is not HTTP/1.x");
  const std::string_view digits = line.substr(9, 3);
  int status = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') throw std::runtime_error("The server's answer has no valid status code");
    status = status * 10 + (c - '0');
  }
  if (status < 100 || (line.size() > 12 && line[12] != ' ')) {
    throw std::runtime_error("The server's answer has no valid status code");
  }
  reason = line.size() > 13 ? std::string(trim(line.substr(13))) : std::string();
  return status;
}

// Reads header lines up to the blank line that ends the block.
void read_header_block(Input& input, std::size_t& budget, ResponseHeaders* headers) {
  for (;;) {
    const std::string_view line = input.line(budget, kCutInHeaders, kHeadersTooLong);
    if (line.empty()) return;
    if (headers == nullptr) continue;
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;  // not a header line; passed over
    headers->add(std::string(trim(line.substr(0, colon))), std::string(trim(line.substr(colon + 1))));
  }
}

// A decimal Content-Length; every occurrence must agree. Nothing when there is none.
std::optional<std::uint64_t> content_length(const ResponseHeaders& headers) {
  std::optional<std::uint64_t> length;
  for (const auto& [name, value] : headers.entries()) {
    if (!equals_ignoring_case(name, "Content-Length")) continue;
    std::uint64_t parsed = 0;
    if (value.empty() || value.size() > 18) throw std::runtime_error("The answer's Content-Length is not valid");
    for (char c : value) {
      if (c < '0' || c > '9') throw std::runtime_error("The answer's Content-Length is not valid");
      parsed = parsed * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (length && *length != parsed) throw std::runtime_error("The answer has conflicting Content-Length headers");
    length = parsed;
  }
  return length;
}

// Whether the last transfer coding named is chunked.
bool is_chunked(const ResponseHeaders& headers) {
  bool chunked = false;
  for (const auto& [name, value] : headers.entries()) {
    if (!equals_ignoring_case(name, "Transfer-Encoding")) continue;
    std::string_view codings = value;
    const auto comma = codings.rfind(',');
    chunked =
        equals_ignoring_case(trim(comma == std::string_view::npos ? codings : codings.substr(comma + 1)), "chunked");
  }
  return chunked;
}

void read_exactly(Input& input, Body& body, std::uint64_t length) {
  while (length > 0) {
    std::size_t passed = 0;
    if (!input.pass(body, static_cast<std::size_t>(std::min<std::uint64_t>(length, SIZE_MAX)), passed)) {
      throw std::runtime_error(kCutInBody);
    }
    length -= passed;
  }
}

std::uint64_t chunk_size(std::string_view line) {
  line = trim(line.substr(0, line.find(';')));
  if (line.empty() || line.size() > 15) throw std::runtime_error("The answer's chunked body is not valid");
  std::uint64_t size = 0;
  for (char c : line) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) throw std::runtime_error("The answer's chunked body is not valid");
    size = size * 16 + static_cast<std::uint64_t>(digit);
  }
  return size;
}

void read_chunked(Input& input, Body& body, std::size_t& header_budget) {
  for (;;) {
    std::size_t line_budget = 4096;
    const std::uint64_t size = chunk_size(input.line(line_budget, kCutInBody, kChunkLineTooLong));
    if (size == 0) break;
    read_exactly(input, body, size);
    line_budget = 4096;
    if (!input.line(line_budget, kCutInBody, kChunkLineTooLong).empty())
      throw std::runtime_error("The answer's chunked body is not valid");
  }
  read_header_block(input, header_budget, nullptr);  // trailers, not kept
}

void read_to_end(Input& input, Body& body) {
  std::size_t passed = 0;
  while (input.pass(body, SIZE_MAX, passed)) {
  }
}

}  // namespace

HttpResponse read_response(ByteSource& source, bool has_body, std::size_t max_body_bytes, TransferObserver* observer) {
  Input input(source);
  std::size_t budget = MAX_HEADER_BYTES;
  HttpResponse response;
  for (;;) {
    response.status = parse_status_line(input.line(budget, kCutInHeaders, kHeadersTooLong), response.reason);
    response.headers = ResponseHeaders();
    read_header_block(input, budget, &response.headers);
    // Interim answers (100 Continue, 103 Early Hints) come before the final one.
    if (response.status >= 200 || response.status == 101) break;
  }
  const bool bodiless = !has_body || response.status == 101 || response.status == 204 || response.status == 304;
  if (bodiless) return response;

  Body body(response.body, max_body_bytes, observer);
  if (is_chunked(response.headers)) {
    body.begin(std::nullopt);
    read_chunked(input, body, budget);
  } else if (const std::optional<std::uint64_t> length = content_length(response.headers)) {
    if (*length > max_body_bytes) {
      throw std::runtime_error(over_answer_limit(
          "The answer's Content-Length of " + std::to_string(*length) + " bytes is above", max_body_bytes));
    }
    if (*length <= kMaxReservation) body.reserve(static_cast<std::size_t>(*length));
    body.begin(length);
    read_exactly(input, body, *length);
  } else {
    body.begin(std::nullopt);
    read_to_end(input, body);
  }
  return response;
}

}  // namespace vellox::api::http
