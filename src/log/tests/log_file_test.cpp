#include "src/log/log_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "src/common/failures.h"

namespace fs = std::filesystem;

namespace {

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vellox_log_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "app.log").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(LogFileTest, CreatesFileAndWritesTheLineLayout) {
  logging::Logger logger(path_);
  ASSERT_TRUE(fs::exists(path_));  // opened at once, not at the first message
  logger.write(logging::Level::Info, "invoke", "api_cli_client.cpp", 42, "Request: %s (#%d)", std::string("x"), 7);
  const std::string text = read(path_);
  // TIMESTAMP:[THREAD] LEVEL:  ROUTINE(FILE:LINE)  MESSAGE, with the timestamp's digits checked
  // one by one against YYYY-MM-DD hh:mm:ss,mmm.
  const std::string shape = "dddd-dd-dd dd:dd:dd,ddd";
  ASSERT_GT(text.size(), shape.size());
  for (std::size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] == 'd') {
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[i]))) << text;
    } else {
      EXPECT_EQ(text[i], shape[i]) << text;
    }
  }
  const std::string rest = text.substr(shape.size());
  ASSERT_TRUE(rest.starts_with(":[")) << text;
  const std::size_t close = rest.find("] ");
  ASSERT_NE(close, std::string::npos);
  const std::string thread = rest.substr(2, close - 2);
  EXPECT_FALSE(thread.empty());
  EXPECT_EQ(thread.find_first_not_of("0123456789"), std::string::npos) << thread;
  EXPECT_EQ(rest.substr(close + 2), "INFO:  invoke(api_cli_client.cpp:42)  Request: x (#7)\n");
}

TEST_F(LogFileTest, LevelsFilterAndNamesAreExact) {
  logging::Logger logger(path_);
  logger.write(logging::Level::Debug, "f", "f.cpp", 1, "hidden at INFO");
  logger.set_level("WARN");
  logger.write(logging::Level::Info, "f", "f.cpp", 2, "hidden at WARNING");
  logger.write(logging::Level::Warning, "f", "f.cpp", 3, "shown");
  EXPECT_THROW(logger.set_level("debug"), vellox::InvalidValueError);
  EXPECT_THROW(logger.set_level("10"), vellox::InvalidValueError);
  EXPECT_EQ(logger.level(), logging::Level::Warning);  // a refused name leaves the level
  logger.set_level("NOTSET");
  logger.write(logging::Level::Debug, "f", "f.cpp", 4, "debug under NOTSET");
  const std::string text = read(path_);
  EXPECT_EQ(text.find("hidden"), std::string::npos);
  EXPECT_NE(text.find("WARNING:  f(f.cpp:3)  shown"), std::string::npos);
  EXPECT_NE(text.find("DEBUG:  f(f.cpp:4)  debug under NOTSET"), std::string::npos);
}

TEST_F(LogFileTest, RefusedLevelMessageNamesTheText) {
  logging::Logger logger(path_);
  try {
    logger.set_level("debug");
    FAIL() << "expected a refusal";
  } catch (const vellox::InvalidValueError& error) {
    EXPECT_NE(std::string(error.what()).find("'debug'"), std::string::npos);
  }
}

TEST_F(LogFileTest, LineThatWouldReachTheLimitStartsAFreshFile) {
  {
    std::ofstream out(path_, std::ios::binary);
    out << std::string(logging::ROTATION_SIZE_BYTES - 100, 'a');
  }
  logging::Logger logger(path_);
  logger.write(logging::Level::Info, "f", "f.cpp", 1, "%s", std::string(10, 'b'));  // fits below the limit
  EXPECT_FALSE(fs::exists(path_ + ".1"));
  logger.write(logging::Level::Info, "f", "f.cpp", 1, "%s", std::string(10, 'c'));  // would reach it
  ASSERT_TRUE(fs::exists(path_ + ".1"));
  EXPECT_EQ(read(path_ + ".1").find("cccccccccc"), std::string::npos);
  const std::string fresh = read(path_);
  EXPECT_NE(fresh.find("cccccccccc\n"), std::string::npos);
  EXPECT_EQ(fresh.find('a'), std::string::npos);
}

TEST_F(LogFileTest, StreamedLineIsTheLineWriteWrites) {
  std::string value;
  while (value.size() < 3 * vellox::text::ChunkedOutput::CHUNK_BYTES) value += "a %s 100% line\nof text ";
  logging::Logger logger(path_);
  logger.write(logging::Level::Info, "output_and_exit", "run.cpp", 7, "Response: %s (%%)", value);
  logger.write_streamed(logging::Level::Info, "output_and_exit", "run.cpp", 7, "Response: %s (%%)",
                        [&value](vellox::text::ChunkedOutput& out) { out.append(value); });
  const std::string text = read(path_);
  ASSERT_EQ(text.size() % 2, 0u);
  const std::string first = text.substr(0, text.size() / 2);
  const std::string second = text.substr(text.size() / 2);
  const std::size_t timestamp = std::string_view("dddd-dd-dd dd:dd:dd,ddd").size();
  EXPECT_EQ(first.substr(timestamp), second.substr(timestamp));
  EXPECT_TRUE(first.ends_with("\nof text  (%)\n"));
}

TEST_F(LogFileTest, StreamedLineThatWouldReachTheLimitStartsAFreshFile) {
  {
    std::ofstream out(path_, std::ios::binary);
    out << std::string(logging::ROTATION_SIZE_BYTES - 100, 'a');
  }
  logging::Logger logger(path_);
  const auto write_text = [](const std::string& text) {
    return [text](vellox::text::ChunkedOutput& out) { out.append(text); };
  };
  logger.write_streamed(logging::Level::Info, "f", "f.cpp", 1, "%s", write_text(std::string(10, 'b')));
  EXPECT_FALSE(fs::exists(path_ + ".1"));  // fits below the limit
  const std::string big(3 * logging::ROTATION_SIZE_BYTES, 'z');
  logger.write_streamed(logging::Level::Info, "f", "f.cpp", 1, "%s", write_text(big));
  ASSERT_TRUE(fs::exists(path_ + ".1"));
  EXPECT_EQ(read(path_ + ".1").find('z'), std::string::npos);
  const std::string fresh = read(path_);
  EXPECT_TRUE(fresh.ends_with(")  " + big + "\n"));
  EXPECT_EQ(fresh.find('a'), std::string::npos);
  // Below the level the value is not even written.
  logger.set_level("ERROR");
  bool called = false;
  logger.write_streamed(logging::Level::Info, "f", "f.cpp", 1, "%s",
                        [&called](vellox::text::ChunkedOutput&) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_EQ(read(path_), fresh);
}

TEST_F(LogFileTest, RotationKeepsTwentyCopiesAndDropsTheOldest) {
  for (int n = 1; n <= 20; ++n) std::ofstream(path_ + "." + std::to_string(n)) << "copy " << n;
  std::ofstream(path_, std::ios::binary) << std::string(logging::ROTATION_SIZE_BYTES - 1, 'x');
  logging::Logger logger(path_);
  logger.write(logging::Level::Info, "f", "f.cpp", 1, "new");
  EXPECT_FALSE(fs::exists(path_ + ".21"));
  EXPECT_EQ(read(path_ + ".2"), "copy 1");
  EXPECT_EQ(read(path_ + ".20"), "copy 19");
  EXPECT_EQ(read(path_ + ".1").size(), static_cast<size_t>(logging::ROTATION_SIZE_BYTES - 1));
  EXPECT_NE(read(path_).find("new"), std::string::npos);
}

// Many processes on one log, as a shell loop with `&` or a CI matrix runs the program: each
// child runs short "runs" (a logger opened, a few lines, closed) while the others rotate.
// No line may be lost, and every rotated copy must be a full one: a process whose file was
// just renamed by another one's rotation reopens the file instead of rotating again.
TEST_F(LogFileTest, ManyProcessesLoseNoLineAndRotateOncePerFullFile) {
  constexpr int kChildren = 16;
  constexpr int kRuns = 40;
  constexpr int kLinesPerRun = 4;
  const std::string filler(1000, 'x');
  std::vector<pid_t> children;
  for (int c = 0; c < kChildren; ++c) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int r = 0; r < kRuns; ++r) {
        logging::Logger logger(path_);
        for (int l = 0; l < kLinesPerRun; ++l) {
          logger.write(logging::Level::Info, "run", "f.cpp", 1, "child %d run %d line %d %s", c, r, l, filler);
        }
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  std::set<std::string> seen;
  std::size_t lines = 0;
  std::vector<std::string> files{path_};
  for (int n = 1; n <= 20; ++n) files.push_back(path_ + "." + std::to_string(n));
  std::uintmax_t total_bytes = 0;
  int copies = 0;
  for (const std::string& file : files) {
    if (!fs::exists(file)) continue;
    if (file != path_) {
      ++copies;
      // A copy is rotated away only when the next line would bring it to 1 MiB.
      EXPECT_GT(fs::file_size(file), logging::ROTATION_SIZE_BYTES - 2 * (filler.size() + 200)) << file;
    }
    total_bytes += fs::file_size(file);
    std::istringstream text(read(file));
    for (std::string line; std::getline(text, line);) {
      const std::size_t at = line.find("child ");
      ASSERT_NE(at, std::string::npos) << line.substr(0, 200);
      ++lines;
      seen.insert(line.substr(at, line.find(" x") - at));
    }
  }
  EXPECT_EQ(lines, std::size_t{kChildren} * kRuns * kLinesPerRun);
  EXPECT_EQ(seen.size(), std::size_t{kChildren} * kRuns * kLinesPerRun);
  // About 2.9 MB were written: the file rolled over at least twice.
  EXPECT_GE(copies, 2);
  EXPECT_LE(static_cast<std::uintmax_t>(copies) * logging::ROTATION_SIZE_BYTES,
            total_bytes + static_cast<std::uintmax_t>(copies) * 2 * (filler.size() + 200));
}

TEST_F(LogFileTest, UnwritableFileNeverStopsTheRun) {
  logging::Logger logger((dir_ / "missing_dir" / "app.log").string());
  EXPECT_NO_THROW(logger.write(logging::Level::Error, "f", "f.cpp", 1, "lost"));
}

TEST(Timestamp, MillisecondsAreCutNotRounded) {
  struct tm when {};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 6;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 59;
  EXPECT_EQ(logging::format_timestamp(when, 731999), "2026-12-06 09:05:59,731");
  EXPECT_EQ(logging::format_timestamp(when, 999), "2026-12-06 09:05:59,000");
}

TEST(FillPlaceholders, FillsInOrderAndKeepsPercentSigns) {
  const std::string values[] = {"a", "2"};
  EXPECT_EQ(logging::fill_placeholders("x %s y %d z 100%% %q", values, 2), "x a y 2 z 100% %q");
  EXPECT_EQ(logging::fill_placeholders("only %s and %s", values, 1), "only a and %s");
  EXPECT_EQ(logging::fill_placeholders("multi\nline %s", values, 1), "multi\nline a");
}

}  // namespace
