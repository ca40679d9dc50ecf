#pragma once
// Masks the password of every URL in a text: "http://user:PASS@proxy:3128/x" becomes
// "http://user:********@proxy:3128/x". Scheme, user, host, port and path stay readable.
#include <string>
#include <string_view>

namespace masking {

// The text with the password of every URL's user-info masked. A URL is a scheme (a letter,
// then letters, digits, "+", "-" or "."), "://" and an authority that ends at the first
// "/", "?", "#", "\", white space or end of text; its user-info is what comes before the
// authority's last "@", and the password is the user-info after its first ":". Works on
// bytes: text that is not UTF-8 is masked the same way.
std::string masked_urls(std::string_view text);

}  // namespace masking
