/*
 * Throws InvalidValueError with the decoder's message when the bytes are not strict UTF-8.
 */
#include "src/json/utf8.h"

#include "src/common/failures.h"

namespace utf8 {

void validate_strict(std::string_view bytes) {
  if (auto fault = find_fault(bytes)) throw vellox::InvalidValueError(describe(bytes, *fault));
}

}  // namespace utf8
