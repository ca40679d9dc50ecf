#pragma once
// Defaults from the optional configuration file in the working directory: the log level,
// and option values appended to the argument list as though typed.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "src/common/program_files.h"
#include "src/ini/document.h"
#include "src/log/log_file.h"
#include "src/run/constants.h"

namespace run {

using vellox::DEFAULT_NAME_CONFIGURATION_FILE;
inline constexpr std::string_view ARG_SKIP_SSL_VERIFICATION = "skip_ssl_verification";

inline constexpr std::string_view SECTION_LOGGING = "logging";
inline constexpr std::string_view KEY_LOG_LEVEL = "log_level";
inline constexpr std::string_view SECTION_ARGUMENTS = "arguments";

// A configured default: the text of an ordinary option, or the state of a flag.
using DefaultValue = std::variant<std::string, bool>;

// Option names and their defaults in the order in which they are appended: the file's
// order, with a flag that the file does not name added at the end.
class Defaults {
 public:
  using Entry = std::pair<std::string, DefaultValue>;

  // Replaces the value of `name` in place, or adds it at the end.
  void set(const std::string& name, DefaultValue value);
  const DefaultValue* find(std::string_view name) const;

  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }

 private:
  std::vector<Entry> entries_;
};

class ArgumentsConfiguration {
 public:
  // Options that take no value: their default is a boolean word, and when true only the
  // option's token is appended.
  static constexpr std::array<std::string_view, 3> FLAG_ARGUMENTS = {ARG_SKIP_SSL_VERIFICATION, ARG_COLOR_SHORT,
                                                                     ARG_COLOR_LONG};

  // Reads the file when it is a readable regular file and logs what it found; a file that
  // is missing, unreadable or refused leaves the configuration empty.
  explicit ArgumentsConfiguration(std::string file_name = std::string(DEFAULT_NAME_CONFIGURATION_FILE));

  // Applies the configured log level; a level that is refused is logged and the level stays.
  void configure_logging(logging::Logger& logger);

  // Appends every default whose option token is not already an item of the argument list,
  // then turns the colour switch on when "-c" or "--color" stands in the list. Records the
  // appended items that may hold a secret (see secret_items).
  void configure_defaults();

  // Positions in the argument list of the items that configure_defaults appended and that
  // may hold a secret although their option is no credential option: a value that takes in
  // a credential's value by a reference (`host = %(password)s`), or a value that goes on
  // over a line reading like a credential entry. The logged argument list masks them.
  const std::vector<std::size_t>& secret_items() const { return _secret_items; }

  // The "arguments" entries as texts, with the three flags as booleans (always present).
  // A key that may itself hold a secret is left out, with a WARNING that shows it masked:
  // a key the reader read where a credential's value was expected (the value written alone
  // on the line below `access_token =`), or a credential name followed by more text (a
  // value written after a blank instead of an equals sign). No option has such a name, so
  // appended it would only end the run with a usage error that quotes the secret.
  Defaults defaults() const;

  // The section's entries with those of DEFAULT, or nothing without content or section.
  // A value that cannot be expanded is logged at ERROR and left out.
  ini::Items get_section_items(std::string_view section) const;

  // True when `key` is among `items` and its value is a true boolean word.
  static bool get_boolean(const ini::Items& items, std::string_view key);

  const std::optional<ini::Document>& config_parser() const { return _config_parser; }

 private:
  // True when `key` of "arguments" may itself be (or hold) a secret value.
  bool key_may_hold_secret(const std::string& key) const;
  // True when the value of `key` of "arguments" may hold a secret.
  bool value_may_hold_secret(const std::string& key, const std::string& value) const;

  std::string _file_name;
  std::optional<ini::Document> _config_parser;
  std::vector<std::size_t> _secret_items;
};

}  // namespace run
