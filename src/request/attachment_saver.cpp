#include "request/attachment_saver.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "regex/regex.h"
#include "request/header_text.h"
#include "run/log_file.h"

namespace request {

namespace {

[[noreturn]] void refuse_name(std::string_view name, std::string_view reason) {
  throw std::runtime_error("Cannot save the attachment as '" + header_text(name) + "': " + std::string(reason));
}

[[noreturn]] void fail_file(std::string_view name, std::string_view action, int error) {
  throw std::runtime_error("Cannot " + std::string(action) + " the attachment file '" + header_text(name) +
                           "': " + std::strerror(error));
}

// Writes all of `data` to `fd`, going on after partial writes and interrupted calls.
void write_all(int fd, std::string_view name, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      fail_file(name, "write", errno);
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

const rx::Regex& AttachmentSaver::regex_attachment() {
  static const rx::Regex compiled(REGEX_ATTACHMENT, rx::Mode::bytes);
  return compiled;
}

std::string AttachmentSaver::clean_file_name(std::string_view name) {
  std::string cleaned(name);
  for (char& c : cleaned) {
    if (c == ' ') c = '_';
  }
  for (char& c : cleaned) {
    if (c == ':') c = '-';
  }
  const auto last_separator = cleaned.find_last_of("/\\");
  if (last_separator != std::string::npos) cleaned.erase(0, last_separator + 1);
  return cleaned;
}

std::optional<std::string> AttachmentSaver::parse_file_name(std::string_view content_disposition) {
  const std::optional<rx::Match> match = regex_attachment().search(content_disposition);
  if (!match) return std::nullopt;
  const std::optional<std::string_view> name = match->group("filename");
  if (!name) return std::nullopt;
  return clean_file_name(*name);
}

std::optional<std::string> AttachmentSaver::save(std::string_view content_disposition, std::string_view body) const {
  const std::optional<std::string> name = parse_file_name(content_disposition);
  if (!name) {
    LOG_ERROR("cannot parse content_disposition '%s'", content_disposition);
    return std::nullopt;
  }
  LOG_DEBUG("Saving attachment as '%s'", *name);

  // The cleaned name has no directory part left; these would still leave the working
  // directory or name it, or be cut short by the system at a NUL byte.
  if (name->empty()) refuse_name(*name, "the name is empty");
  if (*name == "." || *name == "..") refuse_name(*name, "the name is not a file name");
  if (name->find('\0') != std::string::npos) refuse_name(*name, "the name holds a NUL byte");

  int fd;
  do {
    fd = ::open(name->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) fail_file(*name, "create", errno);
  try {
    write_all(fd, *name, body);
  } catch (...) {
    ::close(fd);
    throw;
  }
  if (::close(fd) != 0 && errno != EINTR) fail_file(*name, "close", errno);
  return name;
}

}  // namespace request
