#pragma once
// Benchmark-sized reports made once and then served ready, as a file server serves a
// file: the first request for a report's path and query makes the whole body, later ones
// get the same bytes with a Content-Length, so that downloading one costs the server
// next to nothing.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace vellox::demo {

class ReadyReports {
 public:
  using Filler = std::function<std::string(std::size_t)>;

  // The body for `key`: made the first time as `head` followed by the filler's rows until
  // it is at least `minimum` bytes long, the same bytes as a streamed report.
  std::shared_ptr<const std::string> body(const std::string& key, const std::string& head, const Filler& filler,
                                          std::size_t minimum);

 private:
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const std::string>> bodies_;
};

}  // namespace vellox::demo
