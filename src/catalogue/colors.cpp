/*
 * Wraps a message in a colour code and the reset code while the global switch is on; otherwise it
 * returns the message unchanged.
 */
#include "src/catalogue/colors.h"

namespace colors {

bool g_enable_colors = false;

std::string color_message(std::string_view message, std::string_view color) {
  if (!g_enable_colors || message.empty() || color.empty()) return std::string(message);
  std::string out;
  out.reserve(color.size() + message.size() + NO_COLOR.size());
  out += color;
  out += message;
  out += NO_COLOR;
  return out;
}

}  // namespace colors
