#include "src/regex/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace rx {

namespace {

struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// One match data block per thread, shared by every Regex and grown when a pattern needs
// more groups. The offsets are copied into the Match before the block is used again, so
// a search costs no allocation once the block is large enough.
pcre2_match_data* match_data_for(std::size_t group_slots) {
  thread_local std::unique_ptr<pcre2_match_data, MatchDataDeleter> data;
  thread_local std::size_t capacity = 0;
  if (!data || capacity < group_slots) {
    std::size_t wanted = group_slots < 16 ? 16 : group_slots;
    data.reset(pcre2_match_data_create(static_cast<uint32_t>(wanted), nullptr));
    if (!data) throw std::bad_alloc();
    capacity = wanted;
  }
  return data.get();
}

std::string pcre2_message(int code) {
  PCRE2_UCHAR buffer[256];
  int length = pcre2_get_error_message(code, buffer, sizeof buffer);
  if (length < 0) return "error " + std::to_string(code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

}  // namespace

namespace detail {

struct CompiledPattern {
  std::string pattern;
  Mode mode;
  pcre2_code* code = nullptr;
  std::size_t group_slots = 1;
  std::vector<std::pair<std::string, std::size_t>> names;

  ~CompiledPattern() { pcre2_code_free(code); }

  std::optional<std::size_t> group_index(std::string_view name) const {
    for (const auto& [group_name, index] : names) {
      if (group_name == name) return index;
    }
    return std::nullopt;
  }
};

}  // namespace detail

Regex::Regex(std::string_view pattern, Mode mode) : compiled_(std::make_unique<detail::CompiledPattern>()) {
  compiled_->pattern.assign(pattern);
  compiled_->mode = mode;

  // Line feed is the only line end: the dot crosses a carriage return, as in Python.
  pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
  if (!context) throw std::bad_alloc();
  pcre2_set_newline(context, PCRE2_NEWLINE_LF);

  uint32_t options = 0;
  if (mode == Mode::unicode) {
    // UCP gives \w, \d, \s and \b their Unicode meaning; MATCH_INVALID_UTF lets subjects
    // hold bytes that are not UTF-8 (they simply never match).
    options |= PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
  }
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  compiled_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error_code,
                                  &error_offset, context);
  pcre2_compile_context_free(context);
  if (!compiled_->code) {
    throw std::logic_error("regular expression '" + compiled_->pattern + "' does not compile at offset " +
                           std::to_string(error_offset) + ": " + pcre2_message(error_code));
  }
  // Without JIT support the interpreter runs the same pattern; the result is identical.
  (void)pcre2_jit_compile(compiled_->code, PCRE2_JIT_COMPLETE);

  uint32_t capture_count = 0;
  pcre2_pattern_info(compiled_->code, PCRE2_INFO_CAPTURECOUNT, &capture_count);
  compiled_->group_slots = capture_count + 1;

  uint32_t name_count = 0;
  uint32_t entry_size = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(compiled_->code, PCRE2_INFO_NAMECOUNT, &name_count);
  pcre2_pattern_info(compiled_->code, PCRE2_INFO_NAMEENTRYSIZE, &entry_size);
  pcre2_pattern_info(compiled_->code, PCRE2_INFO_NAMETABLE, &table);
  for (uint32_t i = 0; i < name_count; ++i) {
    PCRE2_SPTR entry = table + static_cast<std::size_t>(i) * entry_size;
    std::size_t index = (static_cast<std::size_t>(entry[0]) << 8) | entry[1];
    compiled_->names.emplace_back(reinterpret_cast<const char*>(entry + 2), index);
  }
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

std::string_view Regex::pattern() const { return compiled_->pattern; }
Mode Regex::mode() const { return compiled_->mode; }
std::size_t Regex::group_count() const { return compiled_->group_slots - 1; }

std::optional<std::size_t> Regex::group_index(std::string_view name) const { return compiled_->group_index(name); }

std::optional<Match> Regex::run(std::string_view text, std::size_t pos, unsigned options) const {
  if (pos > text.size()) return std::nullopt;
  pcre2_match_data* data = match_data_for(compiled_->group_slots);
  int rc =
      pcre2_match(compiled_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), pos, options, data, nullptr);
  if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
  if (rc < 0) {
    throw std::runtime_error("regular expression '" + compiled_->pattern + "' failed: " + pcre2_message(rc));
  }
  Match match(*compiled_, text, compiled_->group_slots);
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
  // Groups beyond the highest one that took part are not set in the ovector.
  std::size_t set_slots = static_cast<std::size_t>(rc);
  for (std::size_t i = 0; i < compiled_->group_slots; ++i) {
    bool taken = i < set_slots && ovector[2 * i] != PCRE2_UNSET;
    match.offset_ref(2 * i) = taken ? ovector[2 * i] : static_cast<std::size_t>(PCRE2_UNSET);
    match.offset_ref(2 * i + 1) = taken ? ovector[2 * i + 1] : static_cast<std::size_t>(PCRE2_UNSET);
  }
  return match;
}

std::optional<Match> Regex::search(std::string_view text, std::size_t pos) const { return run(text, pos, 0); }

std::optional<Match> Regex::match_at_start(std::string_view text, std::size_t pos) const {
  return run(text, pos, PCRE2_ANCHORED);
}

// After an empty match Python searches on from the same position but refuses another
// empty match there; a non-empty match at that position, or any match further on, is
// taken. PCRE2_NOTEMPTY_ATSTART is exactly that restriction.
std::optional<Match> Regex::next_match(std::string_view text, std::size_t pos, bool after_empty) const {
  return run(text, pos, after_empty ? PCRE2_NOTEMPTY_ATSTART : 0);
}

std::vector<Match> Regex::find_all(std::string_view text) const {
  std::vector<Match> matches;
  for_each_match(text, [&](const Match& m) {
    matches.push_back(m);
    return true;
  });
  return matches;
}

Match::Match(const detail::CompiledPattern& pattern, std::string_view subject, std::size_t group_slots)
    : pattern_(&pattern), subject_(subject), group_slots_(group_slots) {
  if (group_slots > kInlineSlots) extra_offsets_.resize(2 * (group_slots - kInlineSlots));
}

std::size_t Match::offset(std::size_t i) const {
  return i < inline_offsets_.size() ? inline_offsets_[i] : extra_offsets_[i - inline_offsets_.size()];
}

std::size_t& Match::offset_ref(std::size_t i) {
  return i < inline_offsets_.size() ? inline_offsets_[i] : extra_offsets_[i - inline_offsets_.size()];
}

std::optional<std::string_view> Match::group(std::size_t index) const {
  if (index >= group_slots_) {
    throw std::out_of_range("no group " + std::to_string(index) + " in regular expression '" + pattern_->pattern + "'");
  }
  std::size_t begin = offset(2 * index);
  if (begin == static_cast<std::size_t>(PCRE2_UNSET)) return std::nullopt;
  return subject_.substr(begin, offset(2 * index + 1) - begin);
}

std::optional<std::string_view> Match::group(std::string_view name) const {
  std::optional<std::size_t> index = pattern_->group_index(name);
  if (!index) {
    throw std::out_of_range("no group '" + std::string(name) + "' in regular expression '" + pattern_->pattern + "'");
  }
  return group(*index);
}

}  // namespace rx
