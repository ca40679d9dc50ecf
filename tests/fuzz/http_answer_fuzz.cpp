// Feeds the input to the HTTP answer reader as the stream from the server. The first byte
// chooses whether the request was a HEAD request and how many bytes each read of the
// stream gives (so that lines and chunks are cut at every place); the second sets the
// answer limit, a small one. The rest is the stream: status lines, headers, chunked or
// length framing, trailers. Reading ends in an answer or in std::runtime_error, never in
// anything else; an answer has a final status, a body within the limit, no body when it
// may have none, and exactly its Content-Length when that frames it.
// Fuzz target libraries: vellox_api_runtime
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "generated/hand_written_runtime/ascii_case.h"
#include "generated/hand_written_runtime/http_response_reader.h"

namespace {

namespace http = vellox::api::http;

void fail(const char* what, std::string_view stream) {
  std::fprintf(stderr, "%s\n--- stream ---\n%.*s\n", what, static_cast<int>(stream.size()), stream.data());
  std::abort();
}

class StreamOfInput : public http::ByteSource {
 public:
  StreamOfInput(std::string_view bytes, std::size_t step) : bytes_(bytes), step_(step) {}
  std::size_t read(char* buffer, std::size_t capacity) override {
    const std::size_t count = std::min({capacity, step_, bytes_.size()});
    std::memcpy(buffer, bytes_.data(), count);
    bytes_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view bytes_;
  std::size_t step_;
};

bool chunked(const vellox::api::ResponseHeaders& headers) {
  for (const auto& [name, value] : headers.entries()) {
    if (vellox::api::equals_ignoring_case(name, "Transfer-Encoding")) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const bool has_body = (data[0] & 1U) == 0;
  const unsigned steps[] = {1, 2, 3, 7, 64, 4096, 65536, 1 << 20};
  const std::size_t step = steps[(data[0] >> 1) % 8];
  const std::size_t limit = data[1];
  const std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);
  StreamOfInput source(stream, step);

  http::HttpResponse answer;
  try {
    answer = http::read_response(source, has_body, limit);
  } catch (const std::runtime_error&) {
    return 0;
  }
  if (answer.status < 100 || answer.status > 999 || (answer.status < 200 && answer.status != 101)) {
    fail("an answer without a final status", stream);
  }
  if (answer.body.size() > limit) fail("a body beyond the limit", stream);
  const bool bodiless = !has_body || answer.status == 101 || answer.status == 204 || answer.status == 304;
  if (bodiless && !answer.body.empty()) fail("a body where none may be", stream);
  if (!bodiless && !chunked(answer.headers)) {
    std::string length = answer.headers.get("Content-Length");
    length.erase(0, std::min(length.find_first_not_of('0'), length.size() - 1));
    if (!length.empty() && std::to_string(answer.body.size()) != length) {
      fail("a body other than its Content-Length", stream);
    }
  }
  return 0;
}
