#include "src/request/transfer_progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace request {
namespace {

using namespace std::chrono_literals;
using Clock = TransferProgress::Clock;

// A display whose clock the test moves and whose output it keeps.
struct Display {
  Clock::time_point now = Clock::time_point() + 1h;
  std::string out;
  TransferProgress progress;

  explicit Display(int columns = 80)
      : progress([this](std::string_view text) { out.append(text); }, columns, [this] { return now; }) {}

  // What the display writes for one report at `elapsed` after the start.
  std::string report_at(Clock::duration elapsed, std::uint64_t received, std::optional<std::uint64_t> total) {
    now = Clock::time_point() + 1h + elapsed;
    const std::size_t before = out.size();
    progress.body_progress(received, total);
    return out.substr(before);
  }
};

TEST(TransferProgress, NothingIsDrawnOrErasedForATransferOfOneSecondOrLess) {
  Display display;
  EXPECT_EQ(display.report_at(0ms, 0, 100), "");
  EXPECT_EQ(display.report_at(500ms, 50, 100), "");
  EXPECT_EQ(display.report_at(1000ms, 100, 100), "");
  display.progress.finish();
  EXPECT_EQ(display.out, "");
}

TEST(TransferProgress, TheLineIsRedrawnInPlaceAFewTimesASecondAndErasedAtTheEnd) {
  Display display;
  EXPECT_EQ(display.report_at(1001ms, 2048, 8192), "\rReceiving 2.0 KiB of 8.0 KiB (25%) at 2.0 KiB/s\x1b[K");
  // Reports closer together than the redraw interval draw nothing.
  EXPECT_EQ(display.report_at(1100ms, 4096, 8192), "");
  EXPECT_EQ(display.report_at(1250ms, 4096, 8192), "");
  EXPECT_EQ(display.report_at(1251ms, 5120, 8192), "\rReceiving 5.0 KiB of 8.0 KiB (62%) at 4.0 KiB/s\x1b[K");
  const std::size_t drawn = display.out.size();
  display.progress.finish();
  EXPECT_EQ(display.out.substr(drawn), "\r\x1b[K");
  // A report after the end draws nothing, and a second finish erases nothing.
  EXPECT_EQ(display.report_at(5s, 8192, 8192), "");
  display.progress.finish();
  EXPECT_EQ(display.out.size(), drawn + 4);
}

TEST(TransferProgress, TheDestructorErasesALineThatIsShown) {
  std::string out;
  Clock::time_point now = Clock::now();
  {
    TransferProgress progress([&](std::string_view text) { out.append(text); }, 80, [&] { return now; });
    now += 2s;
    progress.body_progress(10, std::nullopt);
  }
  EXPECT_EQ(out, "\rReceiving 10 B at 5 B/s\x1b[K\r\x1b[K");
}

TEST(TransferProgress, ALineWiderThanTheTerminalIsCutBeforeItsLastColumn) {
  Display narrow(20);
  EXPECT_EQ(narrow.report_at(2s, 3u << 20, 6u << 20), "\rReceiving 3.0 MiB o\x1b[K");
  Display single(1);  // no room at all: nothing is drawn, and nothing needs erasing
  EXPECT_EQ(single.report_at(2s, 1, 2), "");
  single.progress.finish();
  EXPECT_EQ(single.out, "");
}

TEST(ProgressText, BytesTotalsAndRates) {
  struct Case {
    std::uint64_t received;
    std::optional<std::uint64_t> total;
    double seconds;
    const char* text;
  };
  const Case cases[] = {
      {0, std::nullopt, 1.5, "Receiving 0 B at 0 B/s"},
      {1023, std::nullopt, 1.0, "Receiving 1023 B at 1023 B/s"},
      {1024, 4096, 2.0, "Receiving 1.0 KiB of 4.0 KiB (25%) at 512 B/s"},
      {(std::uint64_t{5} << 30) / 2, std::uint64_t{5} << 30, 10.0, "Receiving 2.5 GiB of 5.0 GiB (50%) at 256.0 MiB/s"},
      {999, 1000, 1.0, "Receiving 999 B of 1000 B (99%) at 999 B/s"},  // never rounded up to a full 100%
      {0, 0, 2.0, "Receiving 0 B of 0 B at 0 B/s"},
      {7, 5, 1.0, "Receiving 7 B of 5 B (100%) at 7 B/s"},  // more than announced stays at 100%
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(progress_text(c.received, c.total, c.seconds), c.text);
  }
}

TEST(TransferProgress, NothingIsDrawnWhenStandardErrorIsNoTerminal) {
  // The test runner's standard error is a pipe or a file under ctest.
  if (::isatty(STDERR_FILENO) == 1) GTEST_SKIP() << "standard error is a terminal here";
  EXPECT_EQ(progress_on_standard_error(), nullptr);
}

}  // namespace
}  // namespace request
