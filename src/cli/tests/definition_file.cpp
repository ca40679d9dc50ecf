/*
 * Turns the test's tab-separated data files into a Parser. read_records splits the lines into
 * fields. unescape and coloured turn each field into text. build_parser then replays the records
 * in file order, keeping the current parser, group and command list between records, so that each
 * record adds to what came before it.
 */
#include "src/cli/tests/definition_file.h"

#include <fstream>
#include <stdexcept>

namespace cli::testing {

namespace {

// "-" gives an empty Value, "i:42" gives the number 42, "b:1" gives true and any other "b:" text
// gives false. Any other field loses its first two characters and is unescaped, so "s:a\tb" gives
// a string with a tab in it.
Value default_value(const std::string& field) {
  if (field == "-") return {};
  const std::string value = field.substr(2);
  if (field.starts_with("i:")) return std::stoll(value);
  if (field.starts_with("b:")) return value == "1";
  return unescape(value);
}

// Empty parts are kept: "a\t\tb" gives {"a", "", "b"}, and an empty line gives {""}. When the
// separator is missing, end - start is huge and substr takes the rest of the text.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

std::string unescape(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash in the last position has nothing to escape, so it is kept as a literal
    // character.
    if (field[i] != '\\' || i + 1 == field.size()) {
      out.push_back(field[i]);
      continue;
    }
    const char next = field[++i];
    switch (next) {
      case 't':
        out.push_back('\t');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      case 'e':
        out.push_back('\x1b');
        break;
      case '\\':
        out.push_back('\\');
        break;
      case 'x':
        // The two characters after \x are read as hex and skipped; fewer than two hex digits there
        // make std::stoi throw.
        out.push_back(static_cast<char>(std::stoi(std::string(field.substr(i + 1, 2)), nullptr, 16)));
        i += 2;
        break;
      default:
        throw std::runtime_error("unknown escape in test data: " + std::string(field));
    }
  }
  return out;
}

// Reverses unescape for the five named escapes only; other bytes, control bytes included, pass
// through as they are, so the output never holds \x.
std::string escape(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\x1b':
        out += "\\e";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::vector<std::vector<std::string>> read_records(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::vector<std::string>> records;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    records.push_back(split(line, '\t'));
  }
  return records;
}

std::string coloured(std::string_view text, bool colour) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    // With colour on, "{c:32}ok{/c}" becomes ESC "[0;32m" ok ESC "[0m"; with colour off, it
    // becomes just "ok".
    if (text.substr(i).starts_with("{c:")) {
      const std::size_t close = text.find('}', i);
      if (colour) out += "\x1b[0;" + std::string(text.substr(i + 3, close - i - 3)) + "m";
      i = close + 1;
    } else if (text.substr(i).starts_with("{/c}")) {
      if (colour) out += "\x1b[0m";
      i += 4;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

// Records must come in a working order: "parser" first, a "group" before its options, and
// "commands" before any "command". Each "command" becomes the current parser, so the groups that
// follow attach to it. The command list always hangs off the main parser.
std::unique_ptr<Parser> build_parser(const std::string& path, bool colour) {
  std::unique_ptr<Parser> main;
  Parser* current = nullptr;
  Group* group = nullptr;
  Commands* commands = nullptr;
  for (const std::vector<std::string>& fields : read_records(path)) {
    std::vector<std::string> text;
    // text[i] is fields[i + 1] after unescaping and colour expansion; fields[0], the record kind,
    // is used raw.
    for (std::size_t i = 1; i < fields.size(); ++i) text.push_back(coloured(unescape(fields[i]), colour));
    const std::string& kind = fields[0];
    if (kind == "parser") {
      main = std::make_unique<Parser>(text[0], text[1], text[2] == "1");
      current = main.get();
    } else if (kind == "group") {
      group = &current->add_group(text[0]);
    } else if (kind == "option") {
      OptionSettings spec;
      spec.tokens = split(text[0], ' ');
      spec.kind = text[1] == "flag" ? Kind::StoreTrue : text[1] == "help" ? Kind::Help : Kind::Store;
      // The third option field is a set of letters: 'r' marks the option required and '*' lets it
      // take zero or more values.
      spec.required = text[2].find('r') != std::string::npos;
      spec.zero_or_more = text[2].find('*') != std::string::npos;
      // The default is read from the raw field, because default_value does its own unescaping, and
      // only for string values.
      spec.default_value = default_value(fields[4]);
      spec.help = text[4];
      group->add(std::move(spec));
    } else if (kind == "commands") {
      commands = &main->add_commands(text[0], text[1]);
    } else if (kind == "command") {
      current = &commands->add_command(text[0], text[1], text[2], text[3] == "1");
      // func is the command's name, which the test later compares with the result's command.
      current->set_func(std::string(text[0]));
    } else {
      throw std::runtime_error("unknown definition line: " + kind);
    }
  }
  return main;
}

}  // namespace cli::testing
