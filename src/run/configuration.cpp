#include "src/run/configuration.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "src/catalogue/colors.h"
#include "src/common/failures.h"
#include "src/ini/errors.h"
#include "src/log/credential_names.h"
#include "src/run/argument_list.h"
#include "src/run/constants.h"

namespace run {
namespace {

// The reader shows the keys that carry credentials, and every line that may hold their
// values, masked in its messages.
ini::SecretKeys credential_keys() { return {masking::is_credential_name, std::string(masking::MASK)}; }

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
      _config_parser = ini::Document::parse(read_whole_file(_file_name), _file_name, credential_keys());
    } else {
      LOG_WARNING("'%s' is NOT readable, continue...", _file_name);
    }
  } catch (const std::exception& failure) {
    _config_parser.reset();
    LOG_ERROR("Cannot read '%s'. Reason: %s", _file_name, failure.what());
  }
}

void ArgumentsConfiguration::configure_logging(logging::Logger& logger) {
  if (!_config_parser) return;
  try {
    const std::optional<std::string> level = _config_parser->get(SECTION_LOGGING, KEY_LOG_LEVEL);
    if (!level) return;
    try {
      logger.set_level(*level);
    } catch (const vellox::InvalidValueError&) {
      // A level that takes in a credential is refused in the form a message may show, which
      // holds the mask in its place and is refused with the same wording.
      logger.set_level(_config_parser->get_shown(SECTION_LOGGING, KEY_LOG_LEVEL).value_or(""));
      throw;
    }
  } catch (const vellox::InvalidValueError& refusal) {
    LOG_ERROR("Failed to configure logger. Reason: %s", refusal.what());
  } catch (const ini::InterpolationError& refusal) {
    LOG_ERROR("Failed to configure logger. Reason: %s", refusal.what());
  }
}

ini::Items ArgumentsConfiguration::get_section_items(std::string_view section) const {
  if (!_config_parser || !_config_parser->has_section(section)) return {};
  std::vector<std::pair<std::string, std::string>> refused;  // key as shown, reason
  ini::Items items = _config_parser->items_lenient(section, [&](const std::string& key, const std::string& message) {
    refused.emplace_back(_config_parser->shown_key(key), message);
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

bool ArgumentsConfiguration::key_may_hold_secret(const std::string& key) const {
  // The reader shows such a key with the mask in it: masked whole when it stands where a
  // secret value was expected, masked after its credential name when more text follows.
  return _config_parser && _config_parser->shown_key(key) != key;
}

bool ArgumentsConfiguration::value_may_hold_secret(const std::string& key, const std::string& value) const {
  if (!_config_parser) return false;
  try {
    // The shown form differs from the value wherever the value is, or takes in, a secret.
    return _config_parser->get_shown(SECTION_ARGUMENTS, key).value_or(value) != value;
  } catch (const ini::InterpolationError&) {
    return true;
  }
}

Defaults ArgumentsConfiguration::defaults() const {
  const ini::Items items = get_section_items(SECTION_ARGUMENTS);
  Defaults result;
  for (const auto& [name, value] : items) {
    if (key_may_hold_secret(name)) {
      LOG_WARNING("Option '%s' of section '%s' in '%s' is left out. Reason: %s", _config_parser->shown_key(name),
                  SECTION_ARGUMENTS, _file_name, "the name may hold a secret value");
      continue;
    }
    result.set(name, value);
  }
  for (const std::string_view flag : FLAG_ARGUMENTS) result.set(std::string(flag), get_boolean(items, flag));
  return result;
}

void ArgumentsConfiguration::configure_defaults() {
  std::vector<std::string>& arguments = argument_list();
  _secret_items.clear();
  for (const auto& [name, value] : defaults()) {
    const std::string token = generate_argument(name);
    if (stands_in(arguments, token)) continue;
    if (const bool* flag = std::get_if<bool>(&value)) {
      if (*flag) arguments.push_back(token);
    } else {
      const std::string& text = std::get<std::string>(value);
      arguments.push_back(token);
      if (value_may_hold_secret(name, text)) _secret_items.push_back(arguments.size());
      arguments.push_back(text);
    }
  }
  if (stands_in(arguments, generate_argument(ARG_COLOR_SHORT)) ||
      stands_in(arguments, generate_argument(ARG_COLOR_LONG))) {
    colors::g_enable_colors = true;
  }
}

}  // namespace run
