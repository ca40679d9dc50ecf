#include "run/configuration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "common/failures.h"
#include "ini/errors.h"
#include "run/argument_list.h"
#include "run/colors.h"
#include "run/constants.h"

namespace run {
namespace {

constexpr std::string_view CREDENTIAL_MASK = "********";
constexpr std::string_view HIDDEN_REASON =
    "the value cannot be expanded (not shown, since it may hold a credential)";

std::string lower_ascii(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return lowered;
}

// Names that carry secrets hold one of these words in any letter case; their values must
// not reach the log, not even inside a reader's message.
bool mentions_credential(std::string_view text) {
  const std::string lowered = lower_ascii(text);
  for (const std::string_view word : {"password", "secret", "token", "key"}) {
    if (lowered.find(word) != std::string::npos) return true;
  }
  return false;
}

std::string_view strip(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// The values written after a credential key, longest first, so that a value that holds
// another is masked whole.
std::vector<std::string> credential_values(std::string_view text) {
  std::vector<std::string> values;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = strip(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    const std::size_t delimiter = line.find_first_of("=:");
    if (delimiter == std::string_view::npos) {
      // A credential written without its equals sign is a refused line, quoted whole.
      if (line.front() != '[' && mentions_credential(line)) values.emplace_back(line);
      continue;
    }
    const std::string_view value = strip(line.substr(delimiter + 1));
    if (!value.empty() && mentions_credential(line.substr(0, delimiter))) values.emplace_back(value);
  }
  std::sort(values.begin(), values.end(),
            [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  return values;
}

std::string masked(std::string text, const std::vector<std::string>& secrets) {
  for (const std::string& secret : secrets) {
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
      text.replace(at, secret.size(), CREDENTIAL_MASK);
      at += CREDENTIAL_MASK.size();
    }
  }
  return text;
}

// The file's whole content. A file that cannot be opened gives an empty text, as if it
// were empty; a failure while reading it is raised.
std::string read_whole_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      const int error = errno;
      ::close(fd);
      throw std::system_error(error, std::generic_category(), "read failed");
    }
    if (count == 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  return text;
}

bool is_regular_file(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool stands_in(const std::vector<std::string>& arguments, const std::string& token) {
  return std::find(arguments.begin(), arguments.end(), token) != arguments.end();
}

}  // namespace

void Defaults::set(const std::string& name, DefaultValue value) {
  for (Entry& entry : entries_) {
    if (entry.first == name) {
      entry.second = std::move(value);
      return;
    }
  }
  entries_.emplace_back(name, std::move(value));
}

const DefaultValue* Defaults::find(std::string_view name) const {
  for (const Entry& entry : entries_) {
    if (entry.first == name) return &entry.second;
  }
  return nullptr;
}

ArgumentsConfiguration::ArgumentsConfiguration(std::string file_name) : _file_name(std::move(file_name)) {
  if (!is_regular_file(_file_name)) {
    LOG_INFO("'%s' doesn't exist, continue...", _file_name);
    return;
  }
  try {
    if (::access(_file_name.c_str(), R_OK) == 0) {
      LOG_INFO("Load '%s'", _file_name);
      const std::string text = read_whole_file(_file_name);
      _credential_values = credential_values(text);
      _config_parser = ini::Document::parse(text, _file_name);
    } else {
      LOG_WARNING("'%s' is NOT readable, continue...", _file_name);
    }
  } catch (const std::exception& failure) {
    _config_parser.reset();
    LOG_ERROR("Cannot read '%s'. Reason: %s", _file_name, masked(failure.what(), _credential_values));
  }
}

void ArgumentsConfiguration::configure_logging(logging::Logger& logger) {
  if (!_config_parser) return;
  try {
    const std::optional<std::string> level = _config_parser->get(SECTION_LOGGING, KEY_LOG_LEVEL);
    if (level) logger.set_level(*level);
  } catch (const vellox::InvalidValueError& refusal) {
    LOG_ERROR("Failed to configure logger. Reason: %s", masked(refusal.what(), _credential_values));
  } catch (const ini::InterpolationError& refusal) {
    // A level that refers to a credential would show it in the reader's message.
    const ini::Document::Entries* raw = _config_parser->raw_entries(SECTION_LOGGING);
    bool hide = false;
    for (const ini::Document::Entries* entries : {raw, _config_parser->raw_entries(ini::DEFAULT_SECTION)}) {
      if (entries == nullptr) continue;
      for (const auto& [key, value] : *entries) {
        if (key == KEY_LOG_LEVEL && mentions_credential(value)) hide = true;
      }
    }
    LOG_ERROR("Failed to configure logger. Reason: %s",
              hide ? std::string(HIDDEN_REASON) : masked(refusal.what(), _credential_values));
  }
}

ini::Items ArgumentsConfiguration::get_section_items(std::string_view section) const {
  if (!_config_parser || !_config_parser->has_section(section)) return {};
  const auto raw_value = [this, section](const std::string& key) -> std::string {
    for (const std::string_view name : {section, ini::DEFAULT_SECTION}) {
      if (const ini::Document::Entries* entries = _config_parser->raw_entries(name)) {
        for (const auto& [candidate, value] : *entries) {
          if (candidate == key) return value;
        }
      }
    }
    return {};
  };
  std::vector<std::pair<std::string, std::string>> refused;  // key, reason
  ini::Items items = _config_parser->items_lenient(section, [&](const std::string& key, const std::string& message) {
    const bool hide = mentions_credential(key) || mentions_credential(raw_value(key));
    refused.emplace_back(key, hide ? std::string(HIDDEN_REASON) : masked(message, _credential_values));
  });
  for (const auto& [key, reason] : refused) {
    LOG_ERROR("Option '%s' of section '%s' in '%s' is left out. Reason: %s", key, section, _file_name, reason);
  }
  return items;
}

bool ArgumentsConfiguration::get_boolean(const ini::Items& items, std::string_view key) {
  for (const auto& [name, value] : items) {
    if (name == key) return ini::parse_boolean(value).value_or(false);
  }
  return false;
}

Defaults ArgumentsConfiguration::defaults() const {
  const ini::Items items = get_section_items(SECTION_ARGUMENTS);
  Defaults result;
  for (const auto& [name, value] : items) result.set(name, value);
  for (const std::string_view flag : FLAG_ARGUMENTS) result.set(std::string(flag), get_boolean(items, flag));
  return result;
}

void ArgumentsConfiguration::configure_defaults() {
  std::vector<std::string>& arguments = argument_list();
  for (const auto& [name, value] : defaults()) {
    const std::string token = generate_argument(name);
    if (stands_in(arguments, token)) continue;
    if (const bool* flag = std::get_if<bool>(&value)) {
      if (*flag) arguments.push_back(token);
    } else {
      arguments.push_back(token);
      arguments.push_back(std::get<std::string>(value));
    }
  }
  if (stands_in(arguments, generate_argument(ARG_COLOR_SHORT)) ||
      stands_in(arguments, generate_argument(ARG_COLOR_LONG))) {
    colors::g_enable_colors = true;
  }
}

}  // namespace run
