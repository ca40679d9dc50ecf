#include "tools/manual_page.h"

#include "tools/manual_sections.h"
#include "tools/roff_text.h"

namespace tools {

namespace {

// A request argument in double quotes, where a double quote is written "\(dq".
std::string quoted_argument(const std::string& escaped) {
  std::string out = "\"";
  for (const char c : escaped) {
    if (c == '"') {
      out += "\\(dq";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// "\fB\-\-host\fR \fIHOST\fR, ..." for the tag of an option's entry.
std::string option_tag(const OptionEntry& option) {
  std::string tag;
  for (const std::string& token : option.tokens) {
    if (!tag.empty()) tag += ", ";
    tag += "\\fB" + roff_escaped(token) + "\\fR";
    if (option.takes_value) tag += " \\fI" + roff_escaped(option.placeholder) + "\\fR";
  }
  return tag;
}

std::string option_entry(const OptionEntry& option) {
  std::string out = ".TP\n" + option_tag(option) + "\n";
  std::string body = roff_lines(option.help);
  if (option.required) body += "Required.\n";
  if (!option.choices.empty()) {
    std::string values;
    for (const std::string& choice : option.choices) {
      if (!values.empty()) values += ", ";
      values += "\\fB" + roff_escaped(choice) + "\\fR";
    }
    body += "One of: " + values + ".\n";
  }
  return out + body;
}

std::string group_block(const GroupEntry& group) {
  if (group.options.empty()) return {};
  std::string out = ".PP\n\\fI" + roff_escaped(group.title) + "\\fR\n.RS 4\n";
  for (const OptionEntry& option : group.options) out += option_entry(option);
  return out + ".RE\n";
}

std::string command_block(const CommandReference& reference, const CommandEntry& command) {
  std::string out = ".SS " + quoted_argument(roff_escaped(command.name)) + "\n";
  out += ".B " + quoted_argument(roff_escaped(reference.program + " " + command.name)) + "\n";
  out += "[\\fIOPTION\\fR ...]\n";
  if (!command.help.empty()) out += ".PP\n" + roff_lines(command.help);
  if (!command.description.empty() && command.description != command.help)
    out += ".PP\n" + roff_lines(command.description);
  for (const GroupEntry& group : command.groups) out += group_block(group);
  return out;
}

}  // namespace

std::string manual_page(const CommandReference& reference, const std::string& version) {
  const std::string program = roff_escaped(reference.program);
  std::string out;
  out += ".\\\" Manual page of " + reference.program + ", made from its command set.\n";
  out += ".TH " + quoted_argument(roff_escaped(upper(reference.program))) + " 1 \"\" " +
         quoted_argument(program + " " + roff_escaped(version)) + " \"User Commands\"\n";
  // Option names and values must not be split at a line's end, and read best ragged; HY is
  // the hyphenation that the macros set again after an example.
  out += ".nr HY 0\n.nh\n.ad l\n";
  out += ".SH NAME\n" + program + " \\- command\\-line client of a Vellox server\n";

  out += ".SH SYNOPSIS\n";
  out += ".B " + program + "\n[\\fB\\-c\\fR] [\\fB\\-h\\fR]\n";
  out += ".br\n.B " + program + "\n\\fICOMMAND\\fR [\\fIOPTION\\fR ...]\n";

  out += ".SH DESCRIPTION\n" + roff_lines(reference.description);
  out +=
      ".PP\nEach run performs one API call of a Vellox server, the service that backs up and recovers\n"
      "cloud resources: the program sends one HTTPS request to \\fBhttps://\\fR\\fIhost\\fR\\fB/api/\\fR,\n"
      "writes one JSON outcome record to standard error and exits with the HTTP status of the\n"
      "answer.\n"
      "Its commands are made from the API schema: every operation is a command, its parameters\n"
      "are query options and the fields of its request body are body options; a field of a\n"
      "nested part of the body is named after the field that holds it, \\fB__\\fR and its own name.\n"
      "A long option may be shortened to any beginning that no other option of the command shares.\n"
      ".PP\n"
      "Help goes to standard output, usage errors and the outcome record to standard error.\n"
      "Without arguments the program shows its help.\n";

  out += ".SH OPTIONS\n";
  for (const GroupEntry& group : reference.groups) {
    for (const OptionEntry& option : group.options) out += option_entry(option);
  }

  out += manual_fixed_sections();

  out += ".SH COMMANDS\n";
  out +=
      "Each command's options, grouped as in its help screen (\\fB" + program + "\\fR \\fICOMMAND\\fR \\fB\\-h\\fR).\n";
  for (const CommandEntry& command : reference.commands) out += command_block(reference, command);
  return out;
}

}  // namespace tools
