#include "src/ini/interpolation.h"

#include <functional>
#include <map>

#include "src/ini/errors.h"
#include "src/ini/unicode_text.h"

namespace ini {
namespace {

class Expander {
 public:
  Expander(std::string_view section, const std::string& key, const std::string& raw, const RawLookup& lookup,
           const SecretLookup& secrets)
      : section_(section), key_(key), raw_(raw), lookup_(lookup), secrets_(secrets) {}

  Expansion run() {
    Expansion out;
    const bool secret = secrets_.is_secret(key_);
    expand(raw_, out, 1, secret);
    if (secret) out.shown = std::string(secrets_.mask);
    return out;
  }

 private:
  [[noreturn]] void refuse(const std::string& message) const { throw InterpolationError(section_, key_, message); }

  // `what`: how the expansion outgrew its bounds. Checked before anything is added, so the
  // value never holds more than MAX_EXPANSION_BYTES.
  [[noreturn]] void refuse_too_large(const std::string& what) const {
    refuse("Value too large in value substitution: " + where() + " " + what + ". Raw value: " + shown_raw());
  }

  std::string where() const {
    return "option " + text::quoted(secrets_.shown_key(key_)) + " in section " + text::quoted(section_);
  }

  // The raw value of the expanded key, or a piece of the value being expanded, as quoted in
  // a message: masked whole when it belongs to a secret key.
  std::string shown_raw() const { return text::quoted(secrets_.is_secret(key_) ? secrets_.mask : raw_); }
  std::string shown_piece(std::string_view piece, bool secret) const {
    return text::quoted(secret ? secrets_.mask : piece);
  }

  // `secret`: `rest` belongs to the value of a secret key, so none of it is quoted.
  void expand(std::string_view rest, Expansion& out, int depth, bool secret) {
    if (depth > MAX_INTERPOLATION_DEPTH) {
      refuse("Recursion limit exceeded in value substitution: " + where() +
             " contains an interpolation key which cannot be substituted in " +
             std::to_string(MAX_INTERPOLATION_DEPTH) + " steps. Raw value: " + shown_raw());
    }
    while (!rest.empty()) {
      const std::size_t percent = rest.find('%');
      if (percent == std::string_view::npos) {
        append(out, rest);
        return;
      }
      append(out, rest.substr(0, percent));
      rest.remove_prefix(percent);
      const char next = rest.size() > 1 ? rest[1] : '\0';
      if (rest.size() > 1 && next == '%') {
        append(out, "%");
        rest.remove_prefix(2);
      } else if (rest.size() > 1 && next == '(') {
        const std::size_t close = rest.find(')', 2);
        if (close == std::string_view::npos || close == 2 || close + 1 >= rest.size() || rest[close + 1] != 's') {
          refuse("bad interpolation variable reference " + shown_piece(rest, secret));
        }
        const Reference& reference = resolve(rest.substr(2, close - 2));
        rest.remove_prefix(close + 2);
        const std::string* value = reference.value;
        if (value != nullptr && ++references_followed_ > MAX_EXPANSION_BYTES) {
          refuse_too_large("follows more than " + std::to_string(MAX_EXPANSION_BYTES) + " references");
        }
        if (value == nullptr) {
          refuse("Bad value substitution: " + where() + " contains an interpolation key " +
                 shown_piece(secrets_.shown_key(reference.key), secret) +
                 " which is not a valid option name. Raw value: " + shown_raw());
        }
        const bool taken_secret = secret || reference.secret;
        const std::size_t shown_before = out.shown.size();
        if (value->find('%') != std::string::npos) {
          expand(*value, out, depth + 1, taken_secret);
        } else {
          append(out, *value);
        }
        if (taken_secret) out.shown.replace(shown_before, std::string::npos, secrets_.mask);
      } else {
        refuse("'%' must be followed by '%' or '(', found: " + shown_piece(rest, secret));
      }
    }
  }

  // A reference as written, looked up once: a value may follow the same few references up
  // to MAX_EXPANSION_BYTES times, and each look-up and secret test costs more than a step.
  struct Reference {
    std::string key;  // in lower case
    const std::string* value;
    bool secret;
  };

  const Reference& resolve(std::string_view written) {
    auto found = references_.find(written);
    if (found == references_.end()) {
      std::string key = text::to_lower(written);
      const std::string* value = lookup_(key);
      const bool secret = secrets_.is_secret(key);
      found = references_.emplace(std::string(written), Reference{std::move(key), value, secret}).first;
    }
    return found->second;
  }

  void append(Expansion& out, std::string_view text) const {
    if (text.size() > MAX_EXPANSION_BYTES - out.value.size()) {
      refuse_too_large("expands to more than " + std::to_string(MAX_EXPANSION_BYTES) + " bytes");
    }
    out.value += text;
    out.shown += text;
  }

  std::string section_;
  std::string key_;
  const std::string& raw_;
  const RawLookup& lookup_;
  const SecretLookup& secrets_;
  std::size_t references_followed_ = 0;
  std::map<std::string, Reference, std::less<>> references_;
};

}  // namespace

Expansion expand_value(std::string_view section, const std::string& key, const std::string& raw,
                       const RawLookup& lookup, const SecretLookup& secrets) {
  return Expander(section, key, raw, lookup, secrets).run();
}

}  // namespace ini
