#include "src/log/log_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "src/common/failures.h"

namespace logging {

Logger* g_logger = nullptr;

std::string_view level_name(Level level) {
  switch (level) {
    case Level::NotSet:
      return "NOTSET";
    case Level::Debug:
      return "DEBUG";
    case Level::Info:
      return "INFO";
    case Level::Warning:
      return "WARNING";
    case Level::Error:
      return "ERROR";
    case Level::Critical:
      return "CRITICAL";
  }
  return "NOTSET";
}

std::string fill_placeholders(std::string_view format, const std::string* values, std::size_t count) {
  std::string out;
  std::size_t reserve = format.size();
  for (std::size_t i = 0; i < count; ++i) reserve += values[i].size();
  out.reserve(reserve);
  std::size_t next = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '%' && i + 1 < format.size()) {
      const char spec = format[i + 1];
      if ((spec == 's' || spec == 'd') && next < count) {
        out += values[next++];
        ++i;
        continue;
      }
      if (spec == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

Logger::Logger(std::string path) : path_(std::move(path)) { open_file(); }

Logger::~Logger() {
  if (fd_ >= 0) ::close(fd_);
}

void Logger::open_file() {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  size_ = 0;
  if (fd_ < 0) return;
  struct stat st {};
  if (::fstat(fd_, &st) == 0) size_ = st.st_size;
}

void Logger::set_level(std::string_view name) {
  static constexpr std::pair<std::string_view, Level> kNames[] = {
      {"CRITICAL", Level::Critical}, {"ERROR", Level::Error}, {"WARNING", Level::Warning}, {"WARN", Level::Warning},
      {"INFO", Level::Info},         {"DEBUG", Level::Debug}, {"NOTSET", Level::NotSet},
  };
  for (const auto& [text, level] : kNames) {
    if (text == name) {
      level_ = level;
      return;
    }
  }
  throw vellox::InvalidValueError("Unknown level: '" + std::string(name) + "'");
}

std::string format_timestamp(const struct tm& local, long microseconds) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d,%03ld", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, microseconds / 1000);
  return buf;
}

namespace {

std::string path_with_number(const std::string& base, int n) { return base + "." + std::to_string(n); }

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string timestamp_now() {
  struct timeval tv {};
  ::gettimeofday(&tv, nullptr);
  struct tm local {};
  const time_t seconds = tv.tv_sec;
  ::localtime_r(&seconds, &local);
  return format_timestamp(local, static_cast<long>(tv.tv_usec));
}

}  // namespace

void Logger::rotate() {
  // The copies are renamed while the file is still open, so that a lock held on it by the
  // caller lasts until the new file takes its place.
  for (int n = ROTATED_COPIES - 1; n >= 1; --n) {
    const std::string source = path_with_number(path_, n);
    if (exists(source)) std::rename(source.c_str(), path_with_number(path_, n + 1).c_str());
  }
  if (exists(path_)) std::rename(path_.c_str(), path_with_number(path_, 1).c_str());
  reopen();
}

void Logger::reopen() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  open_file();
}

bool Logger::path_names_open_file() const {
  struct stat open_file {};
  struct stat named {};
  return ::fstat(fd_, &open_file) == 0 && ::stat(path_.c_str(), &named) == 0 && open_file.st_dev == named.st_dev &&
         open_file.st_ino == named.st_ino;
}

std::string Logger::line_head(Level level, const char* routine, const char* file, int line) const {
  std::string text;
  text.reserve(96);
  text += timestamp_now();
  text += ":[";
  text += std::to_string(static_cast<unsigned long>(::pthread_self()));
  text += "] ";
  text += level_name(level);
  text += ":  ";
  text += routine;
  text += '(';
  text += file;
  text += ':';
  text += std::to_string(line);
  text += ")  ";
  return text;
}

bool Logger::make_room_for(std::size_t line_bytes) {
  // Other runs may write to and rotate the same file at the same time. A run whose file was
  // renamed away by another one's rotation reopens the file under its name instead of
  // rotating again, which would push full copies off the end; and the check and the renames
  // are made under an exclusive lock on the file, so that two runs never rotate at once.
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (fd_ < 0 || !path_names_open_file()) reopen();
    if (fd_ < 0) return false;  // the line is lost, the run goes on
    struct stat st {};
    if (::fstat(fd_, &st) == 0) size_ = st.st_size;
    if (size_ + static_cast<std::int64_t>(line_bytes) < ROTATION_SIZE_BYTES) return true;
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) break;  // no lock to be had: rotate as a single run would
    }
    if (path_names_open_file()) {
      rotate();  // closing the old file releases the lock
      return fd_ >= 0;
    }
    ::flock(fd_, LOCK_UN);  // another run rotated first: look at the new file
  }
  return fd_ >= 0;
}

bool Logger::append_to_file(std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  size_ += static_cast<std::int64_t>(done);
  return true;
}

void Logger::emit(Level level, const char* routine, const char* file, int line, const std::string& message) {
  if (!enabled(level)) return;
  std::string text = line_head(level, routine, file, line);
  text.reserve(text.size() + message.size() + 1);
  text += message;
  text += '\n';
  if (!make_room_for(text.size())) return;
  append_to_file(text);
}

void Logger::write_streamed(Level level, const char* routine, const char* file, int line, std::string_view format,
                            const ValueWriter& write_value) {
  if (!enabled(level)) return;
  const std::size_t place = format.find("%s");
  const bool has_place = place != std::string_view::npos;
  std::string head = line_head(level, routine, file, line);
  head += fill_placeholders(format.substr(0, has_place ? place : format.size()), nullptr, 0);
  std::string tail = has_place ? fill_placeholders(format.substr(place + 2), nullptr, 0) : std::string();
  tail += '\n';
  // The rotation rule needs the whole line's length before any of it is written: the value
  // is written twice, first only to count its bytes.
  std::size_t value_bytes = 0;
  if (has_place) {
    vellox::text::ChunkedOutput counter(vellox::text::discard());
    write_value(counter);
    value_bytes = counter.size();
  }
  if (!make_room_for(head.size() + value_bytes + tail.size())) return;
  bool failed = false;
  vellox::text::ChunkedOutput out([this, &failed](std::string_view piece) {
    if (!failed) failed = !append_to_file(piece);
  });
  out.append(head);
  if (has_place) write_value(out);
  out.append(tail);
  out.flush();
}

}  // namespace logging
