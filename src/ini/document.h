#pragma once
// An INI document as the configuration file is read: sections in file order, each with
// its entries; the entries of "DEFAULT" are seen in every section; values may refer to
// other keys as %(key)s and write a percent sign as %%.
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/ini/errors.h"
#include "src/ini/interpolation.h"
#include "src/ini/secret_text.h"

namespace ini {

inline constexpr std::string_view DEFAULT_SECTION = "DEFAULT";

using Items = std::vector<std::pair<std::string, std::string>>;

class Document {
 public:
  using Entries = std::vector<std::pair<std::string, std::string>>;  // key, raw value

  // Reads the whole text; throws Error when the text is refused. `source` names the
  // text in the messages (the file name when it comes from a file). `secrets` names the
  // keys whose values are secret: no message of the reader or of the document, refusal or
  // expansion failure, shows their values, nor any line that may hold one of them.
  static Document parse(std::string_view text, std::string_view source = "<string>", SecretKeys secrets = {});

  // Exact, case-sensitive; "DEFAULT" is not a section.
  bool has_section(std::string_view name) const;
  std::vector<std::string> sections() const;

  // The section's entries with those of DEFAULT: DEFAULT's keys first, in their order,
  // then the section's own keys; a key of both has the section's value. Values are
  // expanded. A section that does not exist gives nothing; "DEFAULT" gives its own.
  // Throws InterpolationError for the first value that cannot be expanded.
  Items items(std::string_view section) const;

  // As items(), but a value that cannot be expanded is left out and reported through
  // `on_refused` (key, message).
  Items items_lenient(std::string_view section,
                      const std::function<void(const std::string& key, const std::string& message)>& on_refused) const;

  // The expanded value of `key` (any letter case) in `section` or in DEFAULT; nothing when
  // the section or the key does not exist. Throws InterpolationError.
  std::optional<std::string> get(std::string_view section, std::string_view key) const;

  // As get(), in the form a message may show: a secret key's value, and every secret value
  // a reference takes in, written as the mask.
  std::optional<std::string> get_shown(std::string_view section, std::string_view key) const;

  // Entries as written, before expansion.
  const Entries* raw_entries(std::string_view section) const;

  // True for a key (in lower case) whose value is secret: a key the caller named so; an
  // entry written where the value of such a key was expected (on the line below
  // `password =`, a base64 text ending in "=" reads as a key); a key whose value goes on
  // over a line that reads like such an entry (an indented `password = ...`).
  bool is_secret_key(const std::string& key) const;
  // A key as messages show it (see ini::shown_key); the mask alone for a key of the second kind.
  std::string shown_key(const std::string& key) const;

 private:
  friend class DocumentReader;

  struct Section {
    std::string name;
    Entries entries;
  };

  Items collect(std::string_view section,
                const std::function<void(const std::string&, const std::string&)>* on_refused) const;

  SecretLookup secret_lookup() const;
  std::optional<std::string> lookup_value(std::string_view section, std::string_view key, bool shown) const;

  std::vector<Section> sections_;
  Entries defaults_;
  SecretKeys secrets_;
  // Keys secret by where they stand: written where a secret value was expected (the name
  // itself may be the secret), or continued by a line that reads like a secret entry.
  std::set<std::string> secret_named_keys_;
  std::set<std::string> secret_valued_keys_;
};

// Boolean words in any letter case: 1, yes, true, on and 0, no, false, off.
std::optional<bool> parse_boolean(std::string_view word);

}  // namespace ini
