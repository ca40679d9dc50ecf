#pragma once
// One command-line option to be defined for a command: a query parameter of an operation
// or a plain field of its body model.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace catalogue {

class Argument {
 public:
  Argument(std::string name, std::string description, bool required, std::optional<std::string> nargs = std::nullopt)
      : name_(std::move(name)), description_(std::move(description)), required_(required), nargs_(std::move(nargs)) {}

  // The option's name without dashes; its value is found under this name after parsing.
  const std::string& name() const { return name_; }
  // The option's help text; may be empty, may hold line feeds.
  const std::string& description() const { return description_; }
  bool required() const { return required_; }
  // Absent: the option takes one value; "*": zero or more values, delivered as a list.
  const std::optional<std::string>& nargs() const { return nargs_; }

 private:
  std::string name_;
  std::string description_;
  bool required_;
  std::optional<std::string> nargs_;
};

// The text form of a list of arguments, as written in log lines: the names in list order
// between square brackets, separated by ", ", without quotes ("[policy_id, name]").
std::string to_string(const std::vector<Argument>& list);

// Sorts by name in character-code order; arguments of equal name keep their order.
void sort_by_name(std::vector<Argument>& list);

}  // namespace catalogue
