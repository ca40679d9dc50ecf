/*
 * Writes a double in Python's repr style. std::to_chars gives the shortest scientific digits that
 * read back to the same double. These are split into a sign, a digit string without the point and
 * a decimal exponent, then laid out in positional or exponent form.
 */
#include "src/json/float_format.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace json {

void append_float_repr(std::string& out, double d) {
  if (std::isnan(d)) {
    out += "nan";
    return;
  }
  if (std::isinf(d)) {
    out += d < 0 ? "-inf" : "inf";
    return;
  }
  // Shortest round-trip digits in scientific form: "-d.ddde+XX".
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::scientific);
  std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
  if (sci.front() == '-') {
    out.push_back('-');
    sci.remove_prefix(1);
  }
  const std::size_t e_pos = sci.find('e');
  int exponent = 0;
  // Skips a '+', because std::from_chars does not accept one.
  std::from_chars(sci.data() + e_pos + (sci[e_pos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
  char digits[32];
  int count = 0;
  for (char c : sci.substr(0, e_pos)) {
    if (c != '.') digits[count++] = c;
  }
  const std::string_view all(digits, static_cast<std::size_t>(count));
  // 1234.5 arrives as "1.2345e+03", so the digits are "12345" and the exponent is 3, giving
  // "1234.5". 0.00012 arrives with exponent -4 and gives "0." + "000" + "12".
  if (exponent >= -4 && exponent < 16) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += all;
    } else if (count <= exponent + 1) {
      out += all;
      out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
      out += ".0";
    } else {
      out += all.substr(0, static_cast<std::size_t>(exponent + 1));
      out.push_back('.');
      out += all.substr(static_cast<std::size_t>(exponent + 1));
    }
    return;
  }
  out.push_back(digits[0]);
  if (count > 1) {
    out.push_back('.');
    out += all.substr(1);
  }
  out.push_back('e');
  out.push_back(exponent < 0 ? '-' : '+');
  const int magnitude = exponent < 0 ? -exponent : exponent;
  // The exponent always has at least two digits: 1e-05, 1e+16.
  if (magnitude < 10) out.push_back('0');
  char exponent_text[8];
  auto written = std::to_chars(exponent_text, exponent_text + sizeof exponent_text, magnitude);
  out.append(exponent_text, written.ptr);
}

}  // namespace json
