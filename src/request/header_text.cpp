#include "src/request/header_text.h"

#include "src/json/utf8.h"
#include "src/text/utf8.h"

namespace request {

std::string header_text(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const auto fault = utf8::find_fault(bytes);
    if (!fault) {
      text.append(bytes);
      break;
    }
    text.append(bytes.substr(0, fault->start));
    // Escape only the first byte of the bad sequence; what follows is looked at again,
    // so a valid character right after a stray byte stays readable.
    vellox::text::append_utf8(text, 0xDC00 + static_cast<unsigned char>(bytes[fault->start]));
    bytes.remove_prefix(fault->start + 1);
  }
  return text;
}

}  // namespace request
