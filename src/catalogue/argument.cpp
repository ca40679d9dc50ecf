/*
 * Formats argument lists for log lines and orders them by name. to_string sizes its buffer up
 * front, and sort_by_name keeps equal names in their list order.
 */
#include "src/catalogue/argument.h"

#include <algorithm>

namespace catalogue {

std::string to_string(const std::vector<Argument>& list) {
  // The two brackets, plus each name with two bytes for a separator. The last name needs none, so
  // ["a", "bc"] reserves 9 for the 7 bytes of "[a, bc]".
  std::size_t size = 2;
  for (const Argument& argument : list) size += argument.name().size() + 2;
  std::string text;
  text.reserve(size);
  text += '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i != 0) text += ", ";
    text += list[i].name();
  }
  text += ']';
  return text;
}

void sort_by_name(std::vector<Argument>& list) {
  std::stable_sort(list.begin(), list.end(), [](const Argument& a, const Argument& b) { return a.name() < b.name(); });
}

}  // namespace catalogue
