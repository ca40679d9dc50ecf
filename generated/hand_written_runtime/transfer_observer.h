#pragma once
// What the HTTPS layer tells about an answer's body while it arrives, for a display of
// progress. The layer only reports; what is shown, and when, is the observer's concern.
// Reports come from the thread that sends the request, once per piece read, so an
// observer must keep its work per report small.
#include <cstdint>
#include <optional>

namespace vellox::api::http {

class TransferObserver {
 public:
  virtual ~TransferObserver() = default;
  // `received`: the body's bytes so far (0 when the body begins); `total`: the length the
  // answer announced, when it announced one.
  virtual void body_progress(std::uint64_t received, std::optional<std::uint64_t> total) = 0;
};

}  // namespace vellox::api::http
