/*
 * Decides which names carry credentials and masks their values, in the argument list written to
 * the log and in JSON values of any depth. masked_argument_list walks the items once. For each
 * option token it uses is_credential_option to decide whether the values after it are masked, then
 * quotes the result as one list. masked recurses through objects and arrays and tests every key
 * with is_credential_name.
 */
#include "run/credentials.h"

#include <algorithm>
#include <cctype>

namespace credentials {

namespace {

// Folds letters byte by byte. Each byte is cast to unsigned char first, because tolower needs a
// value representable as unsigned char.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A lone "-" is not an option, so it is treated as a value.
bool starts_with_dash(std::string_view item) { return item.size() > 1 && item[0] == '-'; }

// Strips every leading dash, so "-x" and "--x" give the same name.
std::string_view without_dashes(std::string_view token) {
  while (!token.empty() && token.front() == '-') token.remove_prefix(1);
  return token;
}

}  // namespace

bool is_credential_name(std::string_view name) {
  const std::string folded = lower(name);
  // Matches substrings, so "api_key" and "PasswordFile" both count, and so does any name that
  // merely contains one of the words.
  for (std::string_view word : {"password", "secret", "token", "key"}) {
    if (folded.find(word) != std::string::npos) return true;
  }
  return false;
}

bool is_credential_option(std::string_view written, std::span<const std::string> known_credential_options) {
  if (written.empty()) return false;
  if (is_credential_name(written)) return true;
  // Catches abbreviations: "pass" counts when a known option such as "passphrase" starts with it.
  return std::any_of(known_credential_options.begin(), known_credential_options.end(),
                     [&](const std::string& option) { return option.starts_with(written); });
}

std::string masked_argument_list(std::span<const std::string> arguments,
                                 std::span<const std::string> known_credential_options) {
  std::vector<std::string> shown;
  shown.reserve(arguments.size());
  // mask_values masks every plain value up to the next option. mask_next masks exactly the next
  // item, even one that starts with a dash.
  bool mask_values = false;
  bool mask_next = false;
  for (const std::string& item : arguments) {
    if (mask_next) {
      // The item right after a credential option is its value, whatever it looks like.
      mask_next = false;
      shown.emplace_back(MASK);
      continue;
    }
    if (starts_with_dash(item)) {
      const std::string_view name = without_dashes(item);
      const auto equals = name.find('=');
      // In the --name=value form only the part after '=' is hidden, and the option ends any
      // earlier run of masked values.
      if (equals != std::string_view::npos) {
        mask_values = false;
        if (is_credential_option(name.substr(0, equals), known_credential_options)) {
          // Example: for "--api_key=abc", name is "api_key=abc" (11 characters), the item has 13
          // and equals is 7, so 13-11+7+1=10 keeps "--api_key=".
          shown.push_back(item.substr(0, item.size() - name.size() + equals + 1) + std::string(MASK));
          continue;
        }
      } else {
        // An option without '=' starts a masked run when it is a credential option and ends one
        // otherwise.
        mask_values = is_credential_option(name, known_credential_options);
        mask_next = mask_values;
      }
      shown.push_back(item);
      continue;
    }
    // Every value after a credential option token is masked, up to the next option.
    shown.push_back(mask_values ? std::string(MASK) : item);
  }
  std::string line = "[";
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (i > 0) line += ", ";
    line += json::repr_text(shown[i]);
  }
  line += "]";
  return line;
}

json::Value masked(const json::Value& value) {
  switch (value.kind()) {
    case json::Value::Kind::Object: {
      json::Value::Object out;
      out.reserve(value.as_object().size());
      for (const auto& [key, member] : value.as_object()) {
        // A credential key hides its whole member, even an object or an array, instead of masking
        // inside it.
        out.emplace_back(key, is_credential_name(key) ? json::Value(std::string(MASK)) : masked(member));
      }
      return json::Value(std::move(out));
    }
    case json::Value::Kind::Array: {
      json::Value::Array out;
      out.reserve(value.as_array().size());
      for (const json::Value& element : value.as_array()) out.push_back(masked(element));
      return json::Value(std::move(out));
    }
    // Scalars are returned unchanged.
    default:
      return value;
  }
}

}  // namespace credentials
