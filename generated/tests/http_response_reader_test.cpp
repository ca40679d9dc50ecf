// The HTTP/1.1 answer reader on answers given as bytes, whole or a few bytes at a time.
#include "generated/hand_written_runtime/http_response_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vellox::api::http {
namespace {

// Hands out `text` in pieces of at most `piece` bytes, then reports the end.
class TextSource : public ByteSource {
 public:
  TextSource(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}
  std::size_t read(char* buffer, std::size_t capacity) override {
    const std::size_t count = std::min({capacity, piece_, text_.size() - at_});
    std::memcpy(buffer, text_.data() + at_, count);
    at_ += count;
    return count;
  }

 private:
  std::string text_;
  std::size_t piece_;
  std::size_t at_ = 0;
};

struct GoodCase {
  const char* what;
  std::string answer;
  int status;
  std::string reason;
  std::string body;
  bool has_body = true;
};

TEST(HttpResponseReader, ReadsEveryFramingWhateverThePieces) {
  const GoodCase cases[] = {
      {"Content-Length", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello", 200, "OK",
       "hello"},
      {"bytes after Content-Length are not the body", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhello", 200, "OK",
       "he"},
      {"chunked, with an extension and trailers",
       "HTTP/1.1 201 Created\r\nTransfer-Encoding: chunked\r\n\r\n5;ext=1\r\nhello\r\nA\r\n, world!!!\r\n0\r\n"
       "X-Trailer: 1\r\n\r\n",
       201, "Created", "hello, world!!!"},
      {"chunked wins over Content-Length",
       "HTTP/1.1 200 OK\r\nContent-Length: 99\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n", 200, "OK",
       "abc"},
      {"ended by the connection", "HTTP/1.0 200 OK\r\nContent-Type: text/csv\r\n\r\na,b\n1,2\n", 200, "OK",
       "a,b\n1,2\n"},
      {"interim answers first",
       "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 103 Early Hints\r\nLink: </a>\r\n\r\n"
       "HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\n{}",
       404, "Not Found", "{}"},
      {"bare line feeds and no reason", "HTTP/1.1 200\nContent-Length: 3\n\nabc", 200, "", "abc"},
      {"204 has no body", "HTTP/1.1 204 No Content\r\n\r\nleftover", 204, "No Content", ""},
      {"the answer to HEAD has no body", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n", 200, "OK", "", false},
  };
  for (const GoodCase& item : cases) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
      SCOPED_TRACE(std::string(item.what) + ", pieces of " + std::to_string(piece));
      TextSource source(item.answer, piece);
      const HttpResponse response = read_response(source, item.has_body);
      EXPECT_EQ(response.status, item.status);
      EXPECT_EQ(response.reason, item.reason);
      EXPECT_EQ(response.body, item.body);
    }
  }
}

TEST(HttpResponseReader, KeepsTheFinalAnswersHeadersAsSent) {
  TextSource source(
      "HTTP/1.1 100 Continue\r\nX-Interim: 1\r\n\r\nHTTP/1.1 200 OK\r\nX-Trace:  abc \r\n"
      "Set-Cookie: a=1\r\nset-cookie: b=2\r\nnot a header line\r\nContent-Length: 0\r\n\r\n",
      3);
  const HttpResponse response = read_response(source);
  EXPECT_FALSE(response.headers.has("X-Interim"));
  EXPECT_EQ(response.headers.get("x-trace"), "abc");
  ASSERT_EQ(response.headers.entries().size(), 4u);
  EXPECT_EQ(response.headers.entries()[2], (ResponseHeaders::Entry{"set-cookie", "b=2"}));
}

TEST(HttpResponseReader, SizesTheBodyOnceFromContentLength) {
  const std::string body(3 * 1024 * 1024 + 17, 'x');
  TextSource source("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body, 65536);
  const HttpResponse response = read_response(source);
  EXPECT_EQ(response.body.size(), body.size());
  EXPECT_EQ(response.body.capacity(), body.size());
}

TEST(HttpResponseReader, RefusesWhatIsCutShortOrNotHttp) {
  const std::string long_line = "X-Long: " + std::string(MAX_HEADER_BYTES, 'a') + "\r\n";
  std::string many_lines;
  while (many_lines.size() <= MAX_HEADER_BYTES) many_lines += "X-Many: " + std::string(100, 'b') + "\r\n";
  const std::pair<const char*, std::string> cases[] = {
      {"nothing at all", ""},
      {"closed inside the headers", "HTTP/1.1 200 OK\r\nContent-Ty"},
      {"closed before the blank line", "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"},
      {"closed inside a Content-Length body", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"a\": "},
      {"closed inside a chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n10\r\nabc"},
      {"closed before the last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n"},
      {"a chunk size that is no number", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nabc\r\n"},
      {"a chunk without its line end", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcdef\r\n0\r\n\r\n"},
      {"not HTTP", "SSH-2.0-OpenSSH_9.2\r\nProtocol mismatch.\r\n"},
      {"HTTP/2 status line", "HTTP/2 200\r\n\r\n"},
      {"status 000", "HTTP/1.1 000 X\r\nContent-Length: 2\r\n\r\n{}"},
      {"status 099", "HTTP/1.1 099 X\r\nContent-Length: 2\r\n\r\n{}"},
      {"status 1000", "HTTP/1.1 1000 X\r\nContent-Length: 2\r\n\r\n{}"},
      {"status -1", "HTTP/1.1 -1 X\r\nContent-Length: 2\r\n\r\n{}"},
      {"conflicting lengths", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\n{}x"},
      {"a length that is no number", "HTTP/1.1 200 OK\r\nContent-Length: 2x\r\n\r\n{}"},
      {"one header line too long", "HTTP/1.1 200 OK\r\n" + long_line + "\r\n"},
      {"too many header lines", "HTTP/1.1 200 OK\r\n" + many_lines + "\r\n"},
  };
  for (const auto& [what, answer] : cases) {
    SCOPED_TRACE(what);
    TextSource source(answer, 4096);
    EXPECT_THROW(read_response(source), std::runtime_error);
  }
}

TEST(HttpResponseReader, SaysWhyHugeHeadersWereRefused) {
  TextSource source("HTTP/1.1 200 OK\r\nX-Long: " + std::string(MAX_HEADER_BYTES, 'a') + "\r\n\r\n", 65536);
  try {
    read_response(source);
    FAIL() << "no failure raised";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "The answer's headers are longer than 262144 bytes; the answer was refused");
  }
}

// Each framing, at the limit and one byte over it; a body of unknown length reserves no
// more than the limit once it stops being small.
TEST(HttpResponseReader, HoldsNoMoreThanItsLimit) {
  const std::size_t limit = (std::size_t{2} << 20) + 5;
  const auto answers = [](const std::string& body) {
    char size[32];
    std::snprintf(size, sizeof size, "%zx", body.size());
    return std::vector<std::pair<const char*, std::string>>{
        {"Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + std::string(size) + "\r\n" + body + "\r\n0\r\n\r\n"},
        {"ended by the connection", "HTTP/1.1 200 OK\r\n\r\n" + body},
    };
  };
  for (const auto& [what, answer] : answers(std::string(limit, 'x'))) {
    SCOPED_TRACE(what);
    TextSource source(answer, 65536);
    const HttpResponse response = read_response(source, true, limit);
    EXPECT_EQ(response.body.size(), limit);
    EXPECT_LE(response.body.capacity(), limit);
  }
  const std::string over = " VELLOX_MAX_ANSWER_BYTES (2097157 bytes); the answer was refused";
  for (const auto& [what, answer] : answers(std::string(limit + 1, 'x'))) {
    SCOPED_TRACE(what);
    TextSource source(answer, 65536);
    try {
      read_response(source, true, limit);
      ADD_FAILURE() << "the body was read";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), std::string(what) == "Content-Length"
                                  ? "The answer's Content-Length of 2097158 bytes is above" + over
                                  : "The answer's body is longer than" + over);
    }
  }
}

// Keeps every report of a transfer.
class RecordingObserver : public TransferObserver {
 public:
  void body_progress(std::uint64_t received, std::optional<std::uint64_t> total) override {
    reports.emplace_back(received, total);
  }
  std::vector<std::pair<std::uint64_t, std::optional<std::uint64_t>>> reports;
};

TEST(HttpResponseReader, ReportsTheBodysBytesAsTheyArrive) {
  struct Case {
    const char* what;
    std::string answer;
    bool has_body;
    std::optional<std::uint64_t> total;
    std::uint64_t received;  // at the last report
  };
  const Case cases[] = {
      {"Content-Length", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789", true, 10, 10},
      {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nabcd\r\n6\r\nefghij\r\n0\r\n\r\n", true,
       std::nullopt, 10},
      {"ended by the connection", "HTTP/1.1 200 OK\r\n\r\n0123456789", true, std::nullopt, 10},
      {"an empty body", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextSource source(c.answer, 3);
    RecordingObserver observer;
    const HttpResponse response = read_response(source, c.has_body, SIZE_MAX, &observer);
    ASSERT_FALSE(observer.reports.empty());
    EXPECT_EQ(observer.reports.front().first, 0u);  // the body begins
    EXPECT_EQ(observer.reports.back().first, c.received);
    EXPECT_EQ(observer.reports.back().first, response.body.size());
    for (std::size_t i = 0; i < observer.reports.size(); ++i) {
      EXPECT_EQ(observer.reports[i].second, c.total);
      if (i > 0) {
        EXPECT_GE(observer.reports[i].first, observer.reports[i - 1].first);
      }
    }
    // Pieces of three bytes: more than one report for a body of ten.
    if (c.received > 3) {
      EXPECT_GT(observer.reports.size(), 2u);
    }
  }
  // An answer without a body reports nothing.
  for (const auto& [answer, has_body] : {std::pair<std::string, bool>{"HTTP/1.1 204 No Content\r\n\r\n", true},
                                         {"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n", false}}) {
    TextSource source(answer, 3);
    RecordingObserver observer;
    read_response(source, has_body, SIZE_MAX, &observer);
    EXPECT_TRUE(observer.reports.empty()) << answer;
  }
}

}  // namespace
}  // namespace vellox::api::http
