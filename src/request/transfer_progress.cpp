#include "src/request/transfer_progress.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "src/cli/terminal_width.h"

namespace request {
namespace {

// Back to the start of the line and clear it to its end: how the line is both redrawn
// and erased, so that a shorter line leaves nothing of a longer one.
constexpr std::string_view kReturn = "\r";
constexpr std::string_view kClearToEnd = "\x1b[K";

// "512 B", "1.5 KiB", "12.0 MiB", "3.2 GiB".
std::string byte_text(double bytes) {
  static constexpr const char* kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB", "PiB"};
  std::size_t unit = 0;
  while (bytes >= 1024.0 && unit + 1 < std::size(kUnits)) {
    bytes /= 1024.0;
    ++unit;
  }
  char text[32];
  if (unit == 0) {
    std::snprintf(text, sizeof text, "%.0f B", bytes);
  } else {
    std::snprintf(text, sizeof text, "%.1f %s", bytes, kUnits[unit]);
  }
  return text;
}

void write_to_standard_error(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    if (written > 0) {
      text.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // a terminal that takes nothing more gets no progress; the run goes on
    }
  }
}

}  // namespace

std::string progress_text(std::uint64_t received, std::optional<std::uint64_t> total, double seconds) {
  std::string text = "Receiving " + byte_text(static_cast<double>(received));
  if (total) {
    text += " of " + byte_text(static_cast<double>(*total));
    if (*total > 0) {
      const std::uint64_t shown = received < *total ? received : *total;
      text += " (" +
              std::to_string(static_cast<unsigned>(static_cast<double>(shown) * 100.0 / static_cast<double>(*total))) +
              "%)";
    }
  }
  if (seconds > 0) text += " at " + byte_text(static_cast<double>(received) / seconds) + "/s";
  return text;
}

TransferProgress::TransferProgress(Writer write, int columns, Now now)
    : write_(std::move(write)), columns_(columns), now_(std::move(now)), start_(now_()) {}

TransferProgress::~TransferProgress() { finish(); }

void TransferProgress::body_progress(std::uint64_t received, std::optional<std::uint64_t> total) {
  if (finished_) return;
  const Clock::time_point now = now_();
  if (now - start_ <= SHOW_AFTER) return;
  if (drawn_ && now - last_drawn_ < REDRAW_EVERY) return;
  std::string text = progress_text(received, total, std::chrono::duration<double>(now - start_).count());
  // One column is left free: a line that filled the last one would wrap on some terminals,
  // and "\r" would then no longer reach its start.
  const std::size_t room = columns_ > 1 ? static_cast<std::size_t>(columns_ - 1) : 0;
  if (room == 0) return;
  if (text.size() > room) text.resize(room);
  std::string line;
  line.reserve(kReturn.size() + text.size() + kClearToEnd.size());
  line.append(kReturn).append(text).append(kClearToEnd);
  write_(line);
  drawn_ = true;
  last_drawn_ = now;
}

void TransferProgress::finish() {
  if (finished_) return;
  finished_ = true;
  if (!drawn_) return;
  std::string erase;
  erase.append(kReturn).append(kClearToEnd);
  write_(erase);
}

std::unique_ptr<TransferProgress> progress_on_standard_error() {
  if (::isatty(STDERR_FILENO) != 1) return nullptr;
  return std::make_unique<TransferProgress>(&write_to_standard_error, cli::columns_of_terminal(STDERR_FILENO));
}

}  // namespace request
