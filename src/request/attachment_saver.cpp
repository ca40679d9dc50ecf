/*
 * Turns a Content-Disposition value into a bare file name and writes a body under it. save parses
 * the value with the shared compiled pattern and cleans the name. It logs the name masked, lets
 * attachment_name_refusal veto it, and then hands it to write_attachment_file.
 */
#include "src/request/attachment_saver.h"

#include "src/log/log_file.h"
#include "src/log/value_masking.h"
#include "src/regex/regex.h"
#include "src/request/attachment_file.h"
#include "src/request/attachment_name.h"

namespace request {

const rx::Regex& AttachmentSaver::regex_attachment() {
  // A function-local static is built once, on the first call, and shared afterwards. The search is
  // not anchored, so "inline, attachment; filename=a.csv" still matches.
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
  // The cut runs after the replacements: "a/b/../../x" keeps only "x", and "dir/" becomes an empty
  // name.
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
    // The header comes from the server: whatever secret it may carry is masked in the log.
    LOG_ERROR("cannot parse content_disposition '%s'", masking::masked_text_line(content_disposition));
    return std::nullopt;
  }
  LOG_DEBUG("Saving attachment as '%s'", masking::masked_text_line(*name));

  if (const std::optional<std::string_view> refusal = attachment_name_refusal(*name)) {
    fail_attachment(*name, *refusal);
  }
  write_attachment_file(*name, body);
  return name;
}

}  // namespace request
