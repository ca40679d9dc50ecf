/*
 * Checks the docstrings stored in the client's descriptor tables against the exact layout expected
 * of them, and returns one message per problem, each prefixed with the operation name or with
 * Model.field. An operation docstring is walked line by line with a running index: the summary, a
 * blank line, the description, a blank line, the async line, one line per parameter in declaration
 * order, an optional body line and the return line. A setter docstring is compared whole against a
 * string rebuilt from the field. catalogue_docstring_problems runs both checks over every
 * operation of every service and every field of every model.
 */
#include "codegen/tests/docstring_format.h"

#include <string_view>

namespace vellox::codegen::testing {
namespace {

const std::string kNoqa = "  # noqa: E501";

// Keeps empty pieces, so "a\n" gives {"a", ""} and empty text gives one empty line.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string with_breaks(std::string_view text) {
  std::string result;
  for (char c : text) result += c == '\n' ? std::string("<br/>") : std::string(1, c);
  return result;
}

}  // namespace

std::vector<std::string> operation_docstring_problems(const api::OperationDesc& operation) {
  std::vector<std::string> problems;
  const std::string name(operation.name);
  auto problem = [&](const std::string& what) { problems.push_back(name + ": " + what); };
  const std::vector<std::string> lines = split_lines(operation.docstring);
  // Six is the shortest valid layout: summary, blank, description, blank, async line and return
  // line.
  if (lines.size() < 6) {
    problem("too few lines");
    return problems;
  }
  std::string summary(operation.summary);
  // The first line must hold the whole summary, so its newlines are compared as spaces.
  for (char& c : summary) c = c == '\n' ? ' ' : c;
  if (lines[0] != summary + kNoqa) problem("first line is not the summary with the noqa suffix: " + lines[0]);
  if (!lines[1].empty()) problem("second line is not blank");
  // The suffix must follow some text; a line that is only the suffix has no description.
  if (!ends_with(lines[2], kNoqa) || lines[2].size() == kNoqa.size()) problem("no description line with the suffix");
  std::size_t i = 3;
  // Further description lines run up to the next blank line and must carry neither the suffix nor
  // a parameter line.
  while (i < lines.size() && !lines[i].empty()) {
    if (lines[i].find(":param") != std::string::npos || ends_with(lines[i], kNoqa)) {
      problem("continuation line out of place: " + lines[i]);
    }
    ++i;
  }
  // Steps over the blank line that ended the loop, or past the end if none was found.
  ++i;  // the blank line
  if (i >= lines.size() || lines[i] != ":param async bool") {
    problem("no ':param async bool' after the description");
    return problems;
  }
  ++i;
  for (const api::ParamDesc& param : operation.params) {
    // ":param TYPE NAME" optionally followed by ": DESCRIPTION".
    const std::string head = ":param " + std::string(param.type_text) + " " + std::string(param.name);
    // rfind at position 0 is a prefix test, and anything after the head must start with ": ", so
    // head ":param int id" accepts ":param int id: Key (required)" but rejects ":param int idx".
    if (i >= lines.size() || lines[i].rfind(head, 0) != 0 ||
        (lines[i].size() > head.size() && lines[i].compare(head.size(), 2, ": ") != 0)) {
      problem("missing or mistyped line of parameter " + std::string(param.name));
      return problems;
    }
    // The search starts after the head, so only the description part can carry the marker.
    const bool marked = lines[i].find("(required)", head.size()) != std::string::npos;
    if (marked != param.required) problem("required marker wrong on: " + lines[i]);
    ++i;
  }
  // Checks the parameter order itself rather than the text, flagging each query parameter directly
  // followed by a path parameter.
  for (std::size_t p = 1; p < operation.params.size(); ++p) {
    if (operation.params[p - 1].location == api::ParamLocation::query &&
        operation.params[p].location == api::ParamLocation::path) {
      problem("a path parameter follows a query parameter");
    }
  }
  if (operation.body_model != nullptr) {
    const std::string expected = ":param " + std::string(operation.body_model->class_name) +
                                 " body:" + (operation.body_required ? " (required)" : "");
    if (i >= lines.size() || lines[i] != expected) problem("body line is not '" + expected + "'");
    ++i;
  }
  const std::string expected_return =
      ":return: " + (operation.response_model ? std::string(operation.response_model->class_name) : "None");
  // The return line must also be the very last line, so any trailing line is reported.
  if (i + 1 != lines.size() || lines[i] != expected_return) problem("the last line is not '" + expected_return + "'");
  return problems;
}

std::vector<std::string> setter_docstring_problems(const api::ModelDesc& model, const api::FieldDesc& field) {
  std::vector<std::string> problems;
  const std::string place = std::string(model.class_name) + "." + std::string(field.name);
  // A field without a description must have no setter docstring at all.
  if (field.description.empty()) {
    if (!field.setter_docstring.empty()) problems.push_back(place + ": a setter docstring without a description");
    return problems;
  }
  const std::string name(field.name), owner(model.class_name);
  // For field "id" of model "Pet" this begins "Sets the id of this Pet.", and newlines in the
  // description become "<br/>".
  const std::string expected = "Sets the " + name + " of this " + owner + ".\n\n" + with_breaks(field.description) +
                               kNoqa + "\n\n:param " + name + ": The " + name + " of this " + owner + "." + kNoqa +
                               "\n:type: " + std::string(field.swagger_type);
  if (field.setter_docstring != expected) {
    problems.push_back(place + ": setter docstring differs:\n" + std::string(field.setter_docstring));
  }
  return problems;
}

std::vector<std::string> catalogue_docstring_problems(std::span<const api::ServiceDesc> services,
                                                      std::span<const api::ModelDesc> models) {
  std::vector<std::string> problems;
  for (const api::ServiceDesc& service : services) {
    for (const api::OperationDesc& operation : service.operations) {
      for (auto& problem : operation_docstring_problems(operation)) problems.push_back(std::move(problem));
    }
  }
  for (const api::ModelDesc& model : models) {
    for (const api::FieldDesc& field : model.fields) {
      for (auto& problem : setter_docstring_problems(model, field)) problems.push_back(std::move(problem));
    }
  }
  return problems;
}

}  // namespace vellox::codegen::testing
