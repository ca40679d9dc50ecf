// Decodes the HTML character references of the input. A text without "&" comes back as it
// is; text before the first "&" is kept as written; valid UTF-8 stays valid UTF-8; and the
// output stays within half again the input's length.
// Fuzz target libraries: vellox_html
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "src/html/unescape.h"
#include "src/text/utf8.h"

namespace {

void fail(const char* what, std::string_view input, std::string_view output) {
  std::fprintf(stderr, "%s\n--- input ---\n%.*s\n--- output ---\n%.*s\n", what, static_cast<int>(input.size()),
               input.data(), static_cast<int>(output.size()), output.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string output = html::unescape(input);
  const std::size_t first = input.find('&');
  if (first == std::string_view::npos) {
    if (output != input) fail("a text without references changed", input, output);
    return 0;
  }
  if (output.compare(0, first, input.substr(0, first)) != 0) fail("the text before the first & changed", input, output);
  if (!vellox::text::find_fault(input) && vellox::text::find_fault(output)) {
    fail("valid UTF-8 decoded into invalid UTF-8", input, output);
  }
  // The longest output of a reference is a little longer than the reference itself ("&nGt;"
  // gives six bytes from five); most give fewer bytes than they take.
  if (output.size() > input.size() * 3 / 2 + 3) fail("decoding made the text much longer", input, output);
  return 0;
}
