// Reads the text of a configuration file line by line into a Document.
#include <optional>
#include <set>
#include <vector>

#include "src/ini/document.h"
#include "src/ini/secret_text.h"
#include "src/ini/unicode_text.h"

namespace ini {
namespace {

// Splits at "\n", "\r\n" and "\r"; every line but an unterminated last one keeps a "\n".
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    std::string line(text.substr(start, i - start));
    line += '\n';
    lines.push_back(std::move(line));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string line_number(std::size_t number) {
  std::string digits = std::to_string(number);
  return digits.size() < 2 ? " " + digits : digits;
}

bool is_comment(std::string_view stripped) {
  return !stripped.empty() && (stripped.front() == '#' || stripped.front() == ';');
}

// The name of a section header "[name]": the text up to the last "]", which may be
// followed by more text; nothing when the line is no header.
std::optional<std::string> header_name(std::string_view stripped) {
  if (stripped.empty() || stripped.front() != '[') return std::nullopt;
  const std::size_t close = stripped.rfind(']');
  if (close == std::string_view::npos || close < 2) return std::nullopt;
  return std::string(stripped.substr(1, close - 1));
}

}  // namespace

class DocumentReader {
 public:
  DocumentReader(std::string_view source, SecretKeys secrets) : source_(source) {
    document_.secrets_ = std::move(secrets);
  }

  Document read(std::string_view text) {
    text::check_utf8(text);
    const std::vector<std::string> lines = split_lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) read_line(i + 1, lines[i]);
    if (!bad_lines_.empty()) throw Error(bad_lines_);
    join_values(document_.defaults_, pending_defaults_);
    for (std::size_t i = 0; i < document_.sections_.size(); ++i) {
      join_values(document_.sections_[i].entries, pending_[i]);
    }
    return std::move(document_);
  }

 private:
  using Pieces = std::vector<std::vector<std::string>>;  // the lines of each entry's value

  void read_line(std::size_t number, const std::string& line) {
    const std::string_view stripped = text::strip(line);
    if (is_comment(stripped)) return;
    if (stripped.empty()) {
      // A blank line belongs to the value being read; trailing ones go when values are joined.
      if (has_current_entry()) current_pieces().emplace_back();
      return;
    }
    const std::size_t indent = text::indent_width(line);
    if (has_current_entry() && indent > indent_level_) {
      current_pieces().emplace_back(stripped);
      read_continuation(stripped);
      return;
    }
    indent_level_ = indent;
    if (auto name = header_name(stripped)) {
      open_section(number, *name);
    } else if (!in_section_) {
      throw Error("File contains no section headers.\nfile: " + text::quoted(source_) +
                  ", line: " + std::to_string(number) + "\n" + text::quoted(shown_line(line, secrets(), false)));
    } else {
      read_entry(number, line, stripped);
    }
  }

  void open_section(std::size_t number, const std::string& name) {
    if (seen_sections_.count(name) != 0) {
      // A name is no key, but text in brackets could still be a mistyped secret entry.
      throw Error("While reading from " + text::quoted(source_) + " [line " + line_number(number) + "]: section " +
                  text::quoted(shown_line(name, secrets(), false)) + " already exists");
    }
    in_section_ = true;
    secret_context_ = false;
    section_name_ = name;
    current_key_.clear();
    if (name == DEFAULT_SECTION) {
      // DEFAULT may be opened again; its keys stay unique across all its parts.
      current_section_ = -1;
      return;
    }
    seen_sections_.insert(name);
    document_.sections_.push_back({name, {}});
    pending_.emplace_back();
    current_section_ = static_cast<int>(document_.sections_.size()) - 1;
  }

  void read_entry(std::size_t number, const std::string& line, std::string_view stripped) {
    const std::size_t delimiter = stripped.find_first_of("=:");
    if (delimiter == std::string_view::npos) {
      note_bad_line(number, line);
      return;
    }
    const std::string_view written_key = text::rstrip(stripped.substr(0, delimiter));
    if (written_key.empty()) note_bad_line(number, line);
    std::string key = text::to_lower(written_key);
    const std::string_view value = text::strip(stripped.substr(delimiter + 1));
    // After a secret key with nothing behind its delimiter, an entry below it may be the
    // secret itself, written on a line of its own (base64 ends with "="): its key is secret.
    if (secret_context_ && secret_value_open_ && !written_key.empty() && !secrets().holds(key)) {
      document_.secret_named_keys_.insert(key);
    }
    if (!seen_keys_.insert({section_name_, key}).second) {
      throw Error("While reading from " + text::quoted(source_) + " [line " + line_number(number) + "]: option " +
                  text::quoted(document_.shown_key(key)) + " in section " + text::quoted(section_name_) +
                  " already exists");
    }
    if (!written_key.empty()) {
      secret_context_ = document_.is_secret_key(key);
      secret_value_open_ = secret_context_ && value.empty();
    }
    current_entries().push_back({key, std::string()});
    current_pieces_list().push_back({std::string(value)});
    current_key_ = std::move(key);
  }

  // A continuation line that reads like a secret entry (an indented `password = ...`)
  // makes the value it continues a secret one, and the lines below it suspect.
  void read_continuation(std::string_view stripped) {
    const std::string_view key = would_be_key(stripped);
    if (key.empty() || !secrets().holds(key)) {
      secret_value_open_ = false;
      return;
    }
    document_.secret_valued_keys_.insert(current_key_);
    const std::size_t delimiter = stripped.find_first_of("=:");
    secret_context_ = true;
    secret_value_open_ = delimiter == std::string_view::npos || text::strip(stripped.substr(delimiter + 1)).empty();
  }

  // A bad line is quoted in the message. It is shown masked when it may hold a secret:
  // its would-be key is a secret key, or it stands below a secret entry or below another
  // such line (a value that goes on without being indented). Such a line keeps the lines
  // after it under suspicion until the next entry or section.
  void note_bad_line(std::size_t number, const std::string& line) {
    if (bad_lines_.empty()) bad_lines_ = "Source contains parsing errors: " + text::quoted(source_);
    bad_lines_ +=
        "\n\t[line " + line_number(number) + "]: " + text::quoted(shown_line(line, secrets(), secret_context_));
    if (secrets().holds(would_be_key(line))) secret_context_ = true;
    secret_value_open_ = false;
  }

  const SecretKeys& secrets() const { return document_.secrets_; }

  // An entry with an empty key takes neither blank nor continuation lines.
  bool has_current_entry() const { return in_section_ && !current_key_.empty(); }

  Document::Entries& current_entries() {
    return current_section_ < 0 ? document_.defaults_ : document_.sections_[current_section_].entries;
  }
  Pieces& current_pieces_list() { return current_section_ < 0 ? pending_defaults_ : pending_[current_section_]; }
  std::vector<std::string>& current_pieces() { return current_pieces_list().back(); }

  static void join_values(Document::Entries& entries, const Pieces& pieces) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      std::string value;
      for (std::size_t j = 0; j < pieces[i].size(); ++j) {
        if (j > 0) value += '\n';
        value += pieces[i][j];
      }
      entries[i].second = std::string(text::rstrip(value));
    }
  }

  std::string source_;
  Document document_;
  Pieces pending_defaults_;
  std::vector<Pieces> pending_;
  std::set<std::string> seen_sections_;
  std::set<std::pair<std::string, std::string>> seen_keys_;
  bool in_section_ = false;
  int current_section_ = -1;
  std::string section_name_;
  std::string current_key_;
  std::size_t indent_level_ = 0;
  std::string bad_lines_;
  // The lines being read may belong to a secret value: set by a secret entry or a bad line
  // that looks like one, cleared by the next other entry or section.
  bool secret_context_ = false;
  // The secret entry above has nothing behind its delimiter, and no line has gone on with
  // its value yet.
  bool secret_value_open_ = false;
};

Document Document::parse(std::string_view text, std::string_view source, SecretKeys secrets) {
  return DocumentReader(source, std::move(secrets)).read(text);
}

}  // namespace ini
