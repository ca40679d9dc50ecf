#pragma once
// Doubles written the way Python's repr writes floats: the shortest digits that read
// back to the same double, in positional form when the decimal exponent is in
// [-4, 16) ("0.0001", "1000000000000000.0", "-0.0") and in exponent form otherwise
// ("1e-05", "1e+16", "1.5e+300", "5e-324"). Non-finite values give "inf", "-inf", "nan".
#include <string>

namespace json {

void append_float_repr(std::string& out, double d);

}  // namespace json
