#pragma once
// Secrets in the reader's messages. The reader quotes lines, keys and values of the file
// when it refuses them; the caller says which keys hold secrets, and the reader writes
// whatever may carry their values as the mask before a message is built. The reader itself
// knows no key names.
#include <functional>
#include <string>
#include <string_view>

namespace ini {

struct SecretKeys {
  // True for a key (in any letter case) whose value is a secret. Empty: nothing is secret.
  std::function<bool(std::string_view key)> is_secret;
  // Written in place of a secret.
  std::string mask = "********";

  // True for a secret key, and for a key that begins with one followed by white space: a
  // value written after a blank instead of a delimiter is read as part of the key
  // (`slack__webhook_url https://...`), which may not itself pass is_secret.
  bool holds(std::string_view key) const;
};

// A key as messages show it. A key that is no secret key is shown as it is. A secret key is
// shown up to the end of its first words that already make a secret key, and the mask
// stands for the rest: `password c2VjcmV0` (a value written without its equals sign and
// read as part of the key) is shown as `password ********`.
std::string shown_key(std::string_view key, const SecretKeys& secrets);

// A line of the file as messages show it. When `secret_context` is set (the line may be a
// piece of a secret value written above it), all of it but its surrounding white space is
// masked. Otherwise the line is read as an entry would be: its would-be key runs up to the
// first "=" or ":", or over the whole line when it has neither; when that key is a secret
// key, the key is shown as shown_key shows it and the value after the delimiter is masked.
// Any other line is shown as it is.
std::string shown_line(std::string_view line, const SecretKeys& secrets, bool secret_context);

// The would-be key of a line (see shown_line), white space around it removed.
std::string_view would_be_key(std::string_view line);

}  // namespace ini
