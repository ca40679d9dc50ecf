/*
 * Makes arbitrary bytes safe to place in a URL: percent_encode escapes every byte outside the
 * unreserved set, and encode_path_segment passes a value through it unless the value is made only
 * of dots, which it spells out entirely as escapes.
 */
#include "generated/hand_written_runtime/url_encoding.h"

namespace vellox::api {

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
    if (unreserved) {
      result.push_back(c);
    } else {
      result.push_back('%');
      // The high nibble comes first, then the low one, in upper-case hex: a space (0x20) becomes
      // "%20" and byte 0xE9 becomes "%E9".
      result.push_back(kHex[byte >> 4]);
      result.push_back(kHex[byte & 0x0F]);
    }
  }
  return result;
}

std::string encode_path_segment(std::string_view value) {
  const bool only_dots = !value.empty() && value.find_first_not_of('.') == std::string_view::npos;
  if (!only_dots) return percent_encode(value);
  std::string result;
  result.reserve(value.size() * 3);
  for (std::size_t i = 0; i < value.size(); ++i) result += "%2E";
  return result;
}

}  // namespace vellox::api
