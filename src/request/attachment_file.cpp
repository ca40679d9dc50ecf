#include "src/request/attachment_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>

#include "src/common/program_files.h"
#include "src/request/header_text.h"

namespace request {

namespace {

[[noreturn]] void fail_with_error(std::string_view name, std::string_view action, int error) {
  fail_attachment(name, std::string(action) + ": " + std::strerror(error));
}

// The permission bits an existing file at `name` passes on to its replacement, or nothing
// when no file is there. Throws for anything at the name that must not be replaced.
std::optional<mode_t> replaced_file_mode(const std::string& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;
    fail_with_error(name, "cannot look up the name", errno);
  }
  if (S_ISLNK(st.st_mode)) fail_attachment(name, "a symbolic link stands at that name");
  if (S_ISDIR(st.st_mode)) fail_attachment(name, "a directory stands at that name");
  if (!S_ISREG(st.st_mode)) fail_attachment(name, "a file that is not a regular file stands at that name");
  // A file the user made read-only stays protected, as writing into it would fail too.
  if (::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) {
    fail_with_error(name, "the existing file cannot be written", errno);
  }
  // Read and write bits only: a body from the server never becomes executable.
  return st.st_mode & 0666;
}

// A new, empty, hidden file in the working directory, made by this call alone: the open
// fails rather than reuse or follow anything already at its name. Attachment names never
// begin with a dot, so no saved file can collide with it.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string_view final_name) {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      char suffix[24];
      std::snprintf(suffix, sizeof suffix, "%08x%08x", static_cast<unsigned>(random()),
                    static_cast<unsigned>(random()));
      path_ = "." + std::string(vellox::DEFAULT_NAME_APP) + "-attachment-" + suffix;
      do {
        fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      } while (fd_ < 0 && errno == EINTR);
      if (fd_ >= 0) return;
      if (errno != EEXIST) break;
    }
    fail_with_error(final_name, "cannot create a temporary file in the working directory", errno);
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!renamed_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }

  // Closes the file; the error of the close, or 0.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 || errno == EINTR ? 0 : errno;
  }

  // Gives the file the name `name`, replacing what stands there without following it.
  int rename_to(const std::string& name) {
    if (::rename(path_.c_str(), name.c_str()) != 0) return errno;
    renamed_ = true;
    return 0;
  }

 private:
  std::string path_;
  int fd_ = -1;
  bool renamed_ = false;
};

// Writes all of `data` to `fd`, going on after partial writes and interrupted calls; the
// error that stopped it, or 0.
int write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace

void fail_attachment(std::string_view name, std::string_view reason) {
  throw std::runtime_error("Cannot save the attachment as '" + header_text(name) + "': " + std::string(reason));
}

void write_attachment_file(const std::string& name, std::string_view body) {
  const std::optional<mode_t> mode = replaced_file_mode(name);
  TemporaryFile file(name);
  if (mode && ::fchmod(file.fd(), *mode) != 0) fail_with_error(name, "cannot set the file's permissions", errno);
  if (const int error = write_all(file.fd(), body)) fail_with_error(name, "writing failed", error);
  // Some file systems report a full disk only when the data reaches it.
  if (::fsync(file.fd()) != 0 && errno != EINVAL) fail_with_error(name, "flushing to disk failed", errno);
  if (const int error = file.close()) fail_with_error(name, "closing the file failed", error);
  if (const int error = file.rename_to(name)) fail_with_error(name, "cannot put the file in place", error);
}

}  // namespace request
