#pragma once
// Saves a file answer in the working directory under the name its Content-Disposition
// header gives.
#include <optional>
#include <string>
#include <string_view>

namespace rx {
class Regex;
}  // namespace rx

namespace request {

class AttachmentSaver {
 public:
  static constexpr std::string_view REGEX_ATTACHMENT = R"(attachment; filename="?(?P<filename>.*[^"?]))";

  // The compiled REGEX_ATTACHMENT (bytes mode: header values need not be UTF-8), shared
  // by every use.
  static const rx::Regex& regex_attachment();

  // The file name REGEX_ATTACHMENT finds in a header value, cleaned by clean_file_name,
  // or nothing when the value does not match.
  static std::optional<std::string> parse_file_name(std::string_view content_disposition);

  // Blanks become "_", colons "-", and the name is cut to what follows its last "/" or
  // backslash, so that the file always lands in the working directory.
  static std::string clean_file_name(std::string_view name);

  // Parses the header value and writes `body` unchanged into the file of that name in
  // the working directory, replacing a regular file there (write_attachment_file). Gives
  // the name, or nothing (after an ERROR line) when the value cannot be parsed. Throws
  // std::runtime_error, with nothing written, when attachment_name_refusal refuses the
  // name or the file cannot be written in full.
  std::optional<std::string> save(std::string_view content_disposition, std::string_view body) const;
};

}  // namespace request
