#include "generated/hand_written_runtime/http_transport.h"

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>

#include "generated/hand_written_runtime/ca_bundle.h"
#include "generated/hand_written_runtime/curl_library.h"

namespace vellox::api::http {
namespace {

using Clock = std::chrono::steady_clock;

// A Content-Length beyond this is not reserved up front; the buffer then grows as usual.
constexpr std::size_t kMaxReservation = std::size_t{1} << 31;

// An answer of unknown length (chunked) that outgrows kSmallBody gets one reservation
// of kLargeBodyReservation bytes of address space. Pages are only backed as the body
// fills them, so a large body is neither copied on growth nor resident twice, as it
// would be if the buffer grew by doubling; only the first kSmallBody bytes are moved.
constexpr std::size_t kSmallBody = std::size_t{1} << 20;
constexpr std::size_t kLargeBodyReservation = std::size_t{1} << 30;

// Bodies from this size on ask for transparent huge pages, so that filling them takes a
// page fault per 2 MiB instead of per 4 KiB.
constexpr std::size_t kHugePageBody = std::size_t{8} << 20;
constexpr std::size_t kHugePage = std::size_t{2} << 20;

struct Transfer {
  HttpResponse response;
  bool body_reserved = false;  // the body buffer got its one reservation
  Clock::duration idle_limit{};
  Clock::time_point last_activity = Clock::now();
  curl_off_t last_downloaded = 0;
  curl_off_t last_uploaded = 0;
  bool idle_timed_out = false;
  bool headers_complete = false;  // the blank line that ends the last header block arrived
};

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Advice only: where the system has no transparent huge pages the call fails harmlessly.
void advise_huge_pages(std::string& body) {
  if (body.capacity() < kHugePageBody) return;
  const auto begin = reinterpret_cast<std::uintptr_t>(body.data());
  const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (begin + body.capacity()) & ~(kHugePage - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void reserve_body(Transfer& transfer, std::size_t capacity) {
  transfer.body_reserved = true;
  try {
    transfer.response.body.reserve(capacity);
  } catch (const std::bad_alloc&) {
    return;  // the buffer grows while the body arrives
  }
  advise_huge_pages(transfer.response.body);
}

void reserve_for(Transfer& transfer, std::string_view length_text) {
  std::size_t length = 0;
  for (char c : length_text) {
    if (c < '0' || c > '9') return;
    if (length > kMaxReservation / 10) return;
    length = length * 10 + static_cast<std::size_t>(c - '0');
  }
  if (length_text.empty() || length > kMaxReservation) return;
  reserve_body(transfer, length);
}

// Called once per header line, status lines included. Every status line starts a new
// header block (an interim 100 answer comes before the final one).
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t length = size * count;
  transfer.last_activity = Clock::now();
  std::string_view line = trim(std::string_view(data, length));
  if (line.empty()) {
    transfer.headers_complete = true;
    return length;
  }
  if (line.rfind("HTTP/", 0) == 0) {
    transfer.headers_complete = false;
    transfer.response.headers = ResponseHeaders();
    transfer.response.body.clear();
    transfer.body_reserved = false;
    transfer.response.reason.clear();
    const auto first_space = line.find(' ');
    if (first_space != std::string_view::npos) {
      const auto second_space = line.find(' ', first_space + 1);
      if (second_space != std::string_view::npos) {
        transfer.response.reason = std::string(trim(line.substr(second_space + 1)));
      }
    }
    return length;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return length;
  const std::string_view name = trim(line.substr(0, colon));
  const std::string_view value = trim(line.substr(colon + 1));
  if (equals_ignoring_case(name, "Content-Length")) reserve_for(transfer, value);
  transfer.response.headers.add(std::string(name), std::string(value));
  return length;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const size_t length = size * count;
  transfer.last_activity = Clock::now();
  std::string& body = transfer.response.body;
  if (!transfer.body_reserved && body.size() + length > body.capacity() && body.size() + length > kSmallBody) {
    reserve_body(transfer, std::max(kLargeBodyReservation, body.size() + length));
  }
  body.append(data, length);
  return length;
}

// Aborts the transfer when no byte went either way for longer than the time-out.
int on_progress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
  auto& transfer = *static_cast<Transfer*>(user);
  const auto now = Clock::now();
  if (downloaded != transfer.last_downloaded || uploaded != transfer.last_uploaded) {
    transfer.last_downloaded = downloaded;
    transfer.last_uploaded = uploaded;
    transfer.last_activity = now;
    return 0;
  }
  if (now - transfer.last_activity > transfer.idle_limit) {
    transfer.idle_timed_out = true;
    return 1;
  }
  return 0;
}

struct EasyHandle {
  const CurlLibrary& curl;
  CURL* handle;
  curl_slist* headers = nullptr;
  ~EasyHandle() {
    if (headers != nullptr) curl.slist_free_all(headers);
    if (handle != nullptr) curl.easy_cleanup(handle);
  }
};

template <typename Value>
void set_option(const EasyHandle& easy, CURLoption option, Value value) {
  const CURLcode code = easy.curl.easy_setopt(easy.handle, option, value);
  if (code != CURLE_OK) {
    throw std::runtime_error(std::string("cannot set a libcurl option: ") + easy.curl.easy_strerror(code));
  }
}

long timeout_milliseconds(double seconds) {
  if (!std::isfinite(seconds) || seconds <= 0) {
    throw std::invalid_argument("the request time-out must be a positive number of seconds");
  }
  const double milliseconds = std::ceil(seconds * 1000.0);
  if (milliseconds > static_cast<double>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<long>(milliseconds);
}

}  // namespace

HttpResponse perform(const HttpRequest& request) {
  const long timeout_ms = timeout_milliseconds(request.timeout_seconds);
  const CurlLibrary& curl = curl_library();
  EasyHandle easy{curl, curl.easy_init()};
  if (easy.handle == nullptr) throw std::runtime_error("cannot create a libcurl handle");

  Transfer transfer;
  transfer.idle_limit = std::chrono::milliseconds(timeout_ms);
  char error_buffer[CURL_ERROR_SIZE] = {0};

  set_option(easy, CURLOPT_ERRORBUFFER, error_buffer);
  set_option(easy, CURLOPT_URL, request.url.c_str());
  // The path goes out as built: libcurl would otherwise resolve "." and ".." segments.
  set_option(easy, CURLOPT_PATH_AS_IS, 1L);
  set_option(easy, CURLOPT_NOSIGNAL, 1L);
  set_option(easy, CURLOPT_FOLLOWLOCATION, 0L);
  set_option(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  set_option(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);

  if (request.verify_tls) {
    curl_blob bundle{};
    const std::string_view pem = ca_bundle();
    bundle.data = const_cast<char*>(pem.data());
    bundle.len = pem.size();
    bundle.flags = CURL_BLOB_NOCOPY;
    set_option(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    set_option(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    set_option(easy, CURLOPT_CAINFO, static_cast<const char*>(nullptr));
    set_option(easy, CURLOPT_CAPATH, static_cast<const char*>(nullptr));
    set_option(easy, CURLOPT_CAINFO_BLOB, &bundle);
  } else {
    set_option(easy, CURLOPT_SSL_VERIFYPEER, 0L);
    set_option(easy, CURLOPT_SSL_VERIFYHOST, 0L);
  }

  // Method and body. A body is handed to libcurl in place, never copied.
  if (request.has_body || request.method != "GET") {
    if (request.has_body || request.method == "POST" || request.method == "PUT" || request.method == "PATCH") {
      set_option(easy, CURLOPT_POSTFIELDS, request.body.data());
      set_option(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    if (request.method != "POST") set_option(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  } else {
    set_option(easy, CURLOPT_HTTPGET, 1L);
  }

  bool has_expect = false;
  bool has_content_type = false;
  for (const auto& [name, value] : request.headers) {
    if (equals_ignoring_case(name, "Expect")) has_expect = true;
    if (equals_ignoring_case(name, "Content-Type")) has_content_type = true;
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    curl_slist* extended = curl.slist_append(easy.headers, line.c_str());
    if (extended == nullptr) throw std::runtime_error("cannot build the request headers");
    easy.headers = extended;
  }
  if (!has_expect) {
    // The whole body goes out at once; no interim "100 Continue" round trip.
    curl_slist* extended = curl.slist_append(easy.headers, "Expect:");
    if (extended == nullptr) throw std::runtime_error("cannot build the request headers");
    easy.headers = extended;
  }
  if (!has_content_type) {
    // libcurl would label a POST without a body as a form; nothing is labelled instead.
    curl_slist* extended = curl.slist_append(easy.headers, "Content-Type:");
    if (extended == nullptr) throw std::runtime_error("cannot build the request headers");
    easy.headers = extended;
  }
  set_option(easy, CURLOPT_HTTPHEADER, easy.headers);

  set_option(easy, CURLOPT_HEADERFUNCTION, &on_header);
  set_option(easy, CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
  set_option(easy, CURLOPT_WRITEFUNCTION, &on_body);
  set_option(easy, CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
  set_option(easy, CURLOPT_NOPROGRESS, 0L);
  set_option(easy, CURLOPT_XFERINFOFUNCTION, &on_progress);
  set_option(easy, CURLOPT_XFERINFODATA, static_cast<void*>(&transfer));

  transfer.last_activity = Clock::now();
  const CURLcode code = curl.easy_perform(easy.handle);
  if (code != CURLE_OK) {
    if (transfer.idle_timed_out) {
      throw std::runtime_error("Operation timed out: no data received for " + std::to_string(timeout_ms) +
                               " milliseconds");
    }
    std::string message = error_buffer[0] != '\0' ? std::string(error_buffer) : curl.easy_strerror(code);
    throw std::runtime_error(message);
  }
  // libcurl takes a connection closed in the middle of the header block as a complete
  // answer; such an answer is cut short, not a success.
  if (!transfer.headers_complete) {
    throw std::runtime_error("The server closed the connection before the answer's headers were complete");
  }
  long status = 0;
  curl.easy_getinfo(easy.handle, CURLINFO_RESPONSE_CODE, &status);
  transfer.response.status = static_cast<int>(status);
  return std::move(transfer.response);
}

}  // namespace vellox::api::http
