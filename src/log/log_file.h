#pragma once
// The process-wide log: one text file in the working directory, rotated by size into
// numbered copies, one line per message, flushed at once.
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "src/common/program_files.h"
#include "src/text/chunked_output.h"

namespace logging {

using vellox::DEFAULT_NAME_LOG_FILE;
inline constexpr std::string_view DEFAULT_ARGUMENT_VALUE_LOG_LEVEL = "INFO";
inline constexpr std::int64_t ROTATION_SIZE_BYTES = 1048576;
using vellox::ROTATED_COPIES;

enum class Level : int { NotSet = 0, Debug = 10, Info = 20, Warning = 30, Error = 40, Critical = 50 };

std::string_view level_name(Level level);

// Builds the message text: every "%s" or "%d" takes the next value, "%%" is one percent sign.
std::string fill_placeholders(std::string_view format, const std::string* values, std::size_t count);

// "YYYY-MM-DD hh:mm:ss,mmm" of a local time; the microseconds are cut to milliseconds.
std::string format_timestamp(const struct tm& local, long microseconds);

// Turns a logged value into its text.
inline const std::string& log_text(const std::string& s) { return s; }
inline std::string log_text(std::string_view s) { return std::string(s); }
inline std::string log_text(const char* s) { return s ? std::string(s) : std::string(); }
template <class T>
requires std::is_integral_v<T> std::string log_text(T value) { return std::to_string(value); }

class Logger {
 public:
  // Opens `path` for appending (created when missing). A file that cannot be opened
  // leaves a logger that drops its lines: logging never stops a run.
  explicit Logger(std::string path);
  ~Logger();
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;

  Level level() const { return level_; }
  bool enabled(Level level) const { return static_cast<int>(level) >= static_cast<int>(level_); }
  // Sets the level by its exact name (DEBUG, INFO, WARNING, WARN, ERROR, CRITICAL, NOTSET);
  // any other text is refused with an InvalidValueError and the level stays.
  void set_level(std::string_view name);

  template <class... Args>
  void write(Level level, const char* routine, const char* file, int line, std::string_view format,
             const Args&... args) {
    if (!enabled(level)) return;
    const std::array<std::string, sizeof...(Args)> texts{std::string(log_text(args))...};
    emit(level, routine, file, line, fill_placeholders(format, texts.data(), texts.size()));
  }

  // Writes one already filled message as a line (public for tests of the line layout).
  void emit(Level level, const char* routine, const char* file, int line, const std::string& message);

  // Writes one line whose message is `format` with its one "%s" filled by what
  // `write_value` writes: the same line as write() with that text, but the value goes to
  // the file piece by piece instead of being built as one string first. `write_value` is
  // called twice (the first time only to count bytes) and must write the same both times.
  using ValueWriter = std::function<void(vellox::text::ChunkedOutput&)>;
  void write_streamed(Level level, const char* routine, const char* file, int line, std::string_view format,
                      const ValueWriter& write_value);

 private:
  void open_file();
  void reopen();
  void rotate();
  // Whether the path still names the file this logger has open (same device and inode).
  bool path_names_open_file() const;
  // The line up to its message: timestamp, thread, level, routine, file and line number.
  std::string line_head(Level level, const char* routine, const char* file, int line) const;
  // Rotates first when a line of `line_bytes` would bring the file to the rotation size;
  // false when there is no file to write to.
  bool make_room_for(std::size_t line_bytes);
  bool append_to_file(std::string_view bytes);

  std::string path_;
  int fd_ = -1;
  std::int64_t size_ = 0;
  Level level_ = Level::Info;
};

// The one logger of the process; null until the program's log set-up installs one.
extern Logger* g_logger;

}  // namespace logging

#define VELLOX_LOG(level, ...)                                                           \
  do {                                                                                   \
    if (::logging::g_logger != nullptr && ::logging::g_logger->enabled(level))           \
      ::logging::g_logger->write(level, __func__, __FILE_NAME__, __LINE__, __VA_ARGS__); \
  } while (0)
// Logs a line whose one "%s" is filled by a writer of the value (Logger::write_streamed).
#define LOG_STREAMED(level, format, write_value)                                                          \
  do {                                                                                                    \
    if (::logging::g_logger != nullptr && ::logging::g_logger->enabled(level))                            \
      ::logging::g_logger->write_streamed(level, __func__, __FILE_NAME__, __LINE__, format, write_value); \
  } while (0)
#define LOG_DEBUG(...) VELLOX_LOG(::logging::Level::Debug, __VA_ARGS__)
#define LOG_INFO(...) VELLOX_LOG(::logging::Level::Info, __VA_ARGS__)
#define LOG_WARNING(...) VELLOX_LOG(::logging::Level::Warning, __VA_ARGS__)
#define LOG_ERROR(...) VELLOX_LOG(::logging::Level::Error, __VA_ARGS__)
