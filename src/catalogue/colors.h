#pragma once
// ANSI colours for help titles and the printed outcome, written only when the switch is on.
#include <string>
#include <string_view>

namespace colors {

inline constexpr std::string_view NO_COLOR = "\x1b[0m";
inline constexpr std::string_view RED = "\x1b[0;31m";
inline constexpr std::string_view GREEN = "\x1b[0;32m";
inline constexpr std::string_view YELLOW = "\x1b[0;33m";
inline constexpr std::string_view BLUE = "\x1b[0;34m";
inline constexpr std::string_view MAGENTA = "\x1b[0;35m";

// The colour switch: false until the configuration step turns it on.
extern bool g_enable_colors;

// Sets the switch for as long as it lives and then puts back what it was.
class SwitchAsItWas {
 public:
  explicit SwitchAsItWas(bool on) : before_(g_enable_colors) { g_enable_colors = on; }
  ~SwitchAsItWas() { g_enable_colors = before_; }
  SwitchAsItWas(const SwitchAsItWas&) = delete;
  SwitchAsItWas& operator=(const SwitchAsItWas&) = delete;

 private:
  bool before_;
};

// The message unchanged, unless the switch is on and both message and colour are present:
// then the colour code, the message and NO_COLOR.
std::string color_message(std::string_view message, std::string_view color);

}  // namespace colors
