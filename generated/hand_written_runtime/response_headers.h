#pragma once
// Answer headers, looked up by name without regard to letter case.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vellox::api {

class ResponseHeaders {
 public:
  using Entry = std::pair<std::string, std::string>;

  ResponseHeaders() = default;
  explicit ResponseHeaders(std::vector<Entry> entries) : entries_(std::move(entries)) {}

  // Adds one header as received (a repeated name keeps every occurrence).
  void add(std::string name, std::string value) { entries_.emplace_back(std::move(name), std::move(value)); }

  bool has(std::string_view name) const;
  // The value of the first header of that name, or `fallback` when there is none.
  std::string get(std::string_view name, std::string_view fallback = {}) const;

  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace vellox::api
