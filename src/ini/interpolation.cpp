#include "ini/interpolation.h"

#include "ini/errors.h"
#include "ini/unicode_text.h"

namespace ini {
namespace {

class Expander {
 public:
  Expander(std::string_view section, const std::string& key, const std::string& raw,
           const RawLookup& lookup)
      : section_(section), key_(key), raw_(raw), lookup_(lookup) {}

  std::string run() {
    std::string out;
    expand(raw_, out, 1);
    return out;
  }

 private:
  [[noreturn]] void refuse(const std::string& message) const {
    throw InterpolationError(section_, key_, message);
  }

  std::string where() const {
    return "option " + text::quoted(key_) + " in section " + text::quoted(section_);
  }

  void expand(std::string_view rest, std::string& out, int depth) {
    if (depth > MAX_INTERPOLATION_DEPTH) {
      refuse("Recursion limit exceeded in value substitution: " + where() +
             " contains an interpolation key which cannot be substituted in " +
             std::to_string(MAX_INTERPOLATION_DEPTH) + " steps. Raw value: " + text::quoted(raw_));
    }
    while (!rest.empty()) {
      const std::size_t percent = rest.find('%');
      if (percent == std::string_view::npos) {
        out += rest;
        return;
      }
      out += rest.substr(0, percent);
      rest.remove_prefix(percent);
      const char next = rest.size() > 1 ? rest[1] : '\0';
      if (rest.size() > 1 && next == '%') {
        out += '%';
        rest.remove_prefix(2);
      } else if (rest.size() > 1 && next == '(') {
        const std::size_t close = rest.find(')', 2);
        if (close == std::string_view::npos || close == 2 || close + 1 >= rest.size() ||
            rest[close + 1] != 's') {
          refuse("bad interpolation variable reference " + text::quoted(rest));
        }
        const std::string reference = text::to_lower(rest.substr(2, close - 2));
        rest.remove_prefix(close + 2);
        const std::string* value = lookup_(reference);
        if (value == nullptr) {
          refuse("Bad value substitution: " + where() + " contains an interpolation key " +
                 text::quoted(reference) + " which is not a valid option name. Raw value: " +
                 text::quoted(raw_));
        }
        if (value->find('%') != std::string::npos) {
          expand(*value, out, depth + 1);
        } else {
          out += *value;
        }
      } else {
        refuse("'%' must be followed by '%' or '(', found: " + text::quoted(rest));
      }
    }
  }

  std::string section_;
  std::string key_;
  const std::string& raw_;
  const RawLookup& lookup_;
};

}  // namespace

std::string expand_value(std::string_view section, const std::string& key, const std::string& raw,
                         const RawLookup& lookup) {
  return Expander(section, key, raw, lookup).run();
}

}  // namespace ini
