#pragma once
// One line of progress for a long transfer, on a terminal only: once the exchange has run
// for more than a second, the answer's bytes so far, its total when the answer announced
// one, and the rate, redrawn in place a few times a second at most. The line is erased
// when the transfer ends, before anything else is written, so it never mixes with the
// outcome record; where standard error is not a terminal nothing is drawn at all.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "generated/hand_written_runtime/transfer_observer.h"

namespace request {

class TransferProgress : public vellox::api::http::TransferObserver {
 public:
  using Clock = std::chrono::steady_clock;
  using Writer = std::function<void(std::string_view)>;
  using Now = std::function<Clock::time_point()>;

  // How long a transfer runs before its line appears, and how often the line is redrawn.
  static constexpr std::chrono::milliseconds SHOW_AFTER{1000};
  static constexpr std::chrono::milliseconds REDRAW_EVERY{250};

  // Draws through `write` on a terminal `columns` wide; the transfer starts now.
  TransferProgress(Writer write, int columns, Now now = &Clock::now);
  ~TransferProgress() override;
  TransferProgress(const TransferProgress&) = delete;
  TransferProgress& operator=(const TransferProgress&) = delete;

  void body_progress(std::uint64_t received, std::optional<std::uint64_t> total) override;

  // Erases the line when one is shown; nothing is drawn after it. The destructor finishes
  // too, so a transfer that ends in a failure leaves no line behind.
  void finish();

 private:
  Writer write_;
  int columns_;
  Now now_;
  Clock::time_point start_;
  Clock::time_point last_drawn_;
  bool drawn_ = false;
  bool finished_ = false;
};

// The text of the line: "Receiving 1.5 MiB of 3.0 MiB (50%) at 750.0 KiB/s", without "of"
// and its total when the answer announced none.
std::string progress_text(std::uint64_t received, std::optional<std::uint64_t> total, double seconds);

// A display drawn on standard error when standard error is a terminal; else null.
std::unique_ptr<TransferProgress> progress_on_standard_error();

}  // namespace request
