/*
 * Builds each report body once under a lock and hands out the shared copy afterwards.
 */
#include "demo/ready_reports.h"

namespace vellox::demo {

std::shared_ptr<const std::string> ReadyReports::body(const std::string& key, const std::string& head,
                                                      const Filler& filler, std::size_t minimum) {
  // The lock is held while building, so concurrent first requests for one key wait and then get
  // the same body.
  std::lock_guard lock(mutex_);
  auto& ready = bodies_[key];
  if (ready == nullptr) {
    auto made = std::make_shared<std::string>(head);
    made->reserve(minimum + 4096);
    for (std::size_t row = 0; made->size() < minimum; ++row) *made += filler(row);
    ready = std::move(made);
  }
  return ready;
}

}  // namespace vellox::demo
