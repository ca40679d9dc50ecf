#pragma once
// Regular expressions with the semantics of Python's `re` module, over PCRE2.
//
// Patterns are written as Python `re` patterns: named groups in the (?P<name>...) form,
// greedy quantifiers, leftmost search, and a dot that crosses everything but the line
// feed (a carriage return is an ordinary character). find_all collects non-overlapping
// matches the way Python does, including its rule after an empty match.
//
// Mode::unicode works on UTF-8 text: \w, \d, \b and \s follow Unicode as they do for a
// Python str pattern. Bytes that are not valid UTF-8 never match any pattern item, so
// a run such as ".*" stops in front of them; nothing is raised for them.
// Mode::bytes works on raw bytes like a Python bytes pattern: no UTF-8 decoding, ASCII
// \w, \d and \s. Use it for texts that need not be UTF-8 (raw header values).
//
// Known differences from Python, none of which the program's patterns touch:
//  - in Mode::unicode, \s does not match U+001C..U+001F, which Python counts as space,
//    and matches U+180E MONGOLIAN VOWEL SEPARATOR, which Python does not;
//  - \B matches in an empty text (Python 3.11 finds no match there);
//  - pattern syntax is PCRE2's where the two differ: \Z allows a final line feed (write
//    \z for the very end), and "{,n}" is literal text rather than "{0,n}".
//
// Each pattern is compiled once (keep a Regex in a function-local static) and JIT
// compiled when the platform supports it. A Regex is safe to use from several threads.
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace rx {

enum class Mode { unicode, bytes };

class Regex;
namespace detail {
struct CompiledPattern;
}

// One match of a Regex in a subject text. Offsets are byte offsets into the subject.
// A Match refers to its subject and to the compiled pattern of its Regex; the subject and
// the Regex (or the Regex it was moved to) must outlive it.
class Match {
 public:
  // The text of a group; group 0 is the whole match. Absent when the group did not take
  // part in the match. An unknown group index or name throws std::out_of_range.
  std::optional<std::string_view> group(std::size_t index = 0) const;
  std::optional<std::string_view> group(std::string_view name) const;

  // Where the whole match begins and ends.
  std::size_t start() const { return offset(0); }
  std::size_t end() const { return offset(1); }

  // Number of capturing groups of the pattern, not counting group 0.
  std::size_t group_count() const { return group_slots_ - 1; }

 private:
  friend class Regex;
  static constexpr std::size_t kInlineSlots = 8;
  Match(const detail::CompiledPattern& pattern, std::string_view subject, std::size_t group_slots);
  std::size_t offset(std::size_t i) const;
  std::size_t& offset_ref(std::size_t i);

  const detail::CompiledPattern* pattern_;
  std::string_view subject_;
  std::size_t group_slots_;  // groups including group 0
  std::array<std::size_t, 2 * kInlineSlots> inline_offsets_{};
  std::vector<std::size_t> extra_offsets_;  // used only by patterns with many groups
};

class Regex {
 public:
  // Compiles the pattern; a pattern that does not compile is a programming error and
  // throws std::logic_error naming the pattern, the position and PCRE2's reason.
  explicit Regex(std::string_view pattern, Mode mode = Mode::unicode);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // The leftmost match starting at or after byte offset pos (re.search(text, pos)).
  std::optional<Match> search(std::string_view text, std::size_t pos = 0) const;
  // A match that starts exactly at byte offset pos (re.match(text, pos)).
  std::optional<Match> match_at_start(std::string_view text, std::size_t pos = 0) const;
  // All non-overlapping matches, left to right (re.finditer).
  std::vector<Match> find_all(std::string_view text) const;
  // Calls visit(const Match&) for every match find_all would return, without collecting
  // them; visit returning false stops the walk.
  template <class Visit>
  void for_each_match(std::string_view text, Visit&& visit) const {
    std::size_t pos = 0;
    bool after_empty = false;
    while (pos <= text.size()) {
      std::optional<Match> m = next_match(text, pos, after_empty);
      if (!m) return;
      if (!visit(static_cast<const Match&>(*m))) return;
      after_empty = m->start() == m->end();
      pos = m->end();
    }
  }

  std::string_view pattern() const;
  Mode mode() const;
  // Number of capturing groups, not counting group 0.
  std::size_t group_count() const;
  // Index of a named group, or absent when the pattern has no group of that name.
  std::optional<std::size_t> group_index(std::string_view name) const;

 private:
  std::optional<Match> run(std::string_view text, std::size_t pos, unsigned options) const;
  std::optional<Match> next_match(std::string_view text, std::size_t pos, bool after_empty) const;
  std::unique_ptr<detail::CompiledPattern> compiled_;
};

}  // namespace rx
