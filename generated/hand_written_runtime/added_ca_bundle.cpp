#include "generated/hand_written_runtime/added_ca_bundle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "generated/hand_written_runtime/pem_certificates.h"
#include "src/text/repr.h"

namespace vellox::api::http {
namespace {

// The variable and its path as the failure texts show them; the path is quoted the way
// Python shows a file name, so a control character in it cannot break a log line.
std::string named(std::string_view path) {
  return std::string(ADDED_CA_BUNDLE_VARIABLE) + " names " +
         vellox::text::repr(path, vellox::text::Form::strict, vellox::text::BadByte::surrogate_escape);
}

[[noreturn]] void unreadable(std::string_view path, const std::string& reason) {
  throw std::runtime_error(named(path) + ", which cannot be read (" + reason + "); the request was not sent");
}

class File {
 public:
  explicit File(int fd) : fd_(fd) {}
  ~File() {
    if (fd_ >= 0) ::close(fd_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string read_whole(const std::string& path) {
  // Non-blocking, so that naming a FIFO cannot hang the run in open().
  const File file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) unreadable(path, std::strerror(errno));
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) unreadable(path, std::strerror(errno));
  if (!S_ISREG(status.st_mode)) unreadable(path, "it is not a regular file");
  if (static_cast<std::uint64_t>(status.st_size) > MAX_ADDED_CA_BUNDLE_BYTES) {
    unreadable(path, "it is larger than " + std::to_string(MAX_ADDED_CA_BUNDLE_BYTES) + " bytes");
  }
  std::string text;
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      unreadable(path, std::strerror(errno));
    }
    // The file may have grown since fstat.
    if (text.size() + static_cast<std::size_t>(got) > MAX_ADDED_CA_BUNDLE_BYTES) {
      unreadable(path, "it is larger than " + std::to_string(MAX_ADDED_CA_BUNDLE_BYTES) + " bytes");
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

}  // namespace

std::optional<std::string> added_ca_bundle(const char* setting) {
  if (setting == nullptr || *setting == '\0') return std::nullopt;
  const std::string path(setting);
  std::string pem = read_whole(path);
  if (vellox::tls::pem_certificates(pem).empty()) {
    throw std::runtime_error(named(path) + ", which holds no PEM certificate; the request was not sent");
  }
  return pem;
}

std::optional<std::string> added_ca_bundle_from_environment() {
  return added_ca_bundle(std::getenv(ADDED_CA_BUNDLE_VARIABLE));
}

}  // namespace vellox::api::http
