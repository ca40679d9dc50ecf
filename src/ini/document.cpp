/*
 * Answers queries on a parsed INI document. A section's entries are merged over DEFAULT's, values
 * are expanded through the interpolation code using a lookup over those entries, and the
 * document's secret rules are passed along so expansion can mask secret values. items and
 * items_lenient share collect and differ only in how a failed expansion is handled; get and
 * get_shown share lookup_value.
 */
#include "src/ini/document.h"

#include "src/ini/interpolation.h"
#include "src/ini/unicode_text.h"

namespace ini {
namespace {

// Linear search that returns the first entry with that exact key; the pointer stays valid only as
// long as the entries it points into.
const std::string* find_value(const Document::Entries& entries, const std::string& key) {
  for (const auto& [name, value] : entries) {
    if (name == key) return &value;
  }
  return nullptr;
}

}  // namespace

bool Document::is_secret_key(const std::string& key) const {
  return secret_named_keys_.count(key) != 0 || secret_valued_keys_.count(key) != 0 || secrets_.holds(key);
}

std::string Document::shown_key(const std::string& key) const {
  // A key written where a secret value was expected may itself be the secret, so its name is
  // masked whole.
  if (secret_named_keys_.count(key) != 0) return secrets_.mask;
  return ini::shown_key(key, secrets_);
}

bool Document::has_section(std::string_view name) const {
  // raw_entries does find DEFAULT, so it is excluded by name here.
  return name != DEFAULT_SECTION && raw_entries(name) != nullptr;
}

std::vector<std::string> Document::sections() const {
  std::vector<std::string> names;
  names.reserve(sections_.size());
  for (const auto& section : sections_) names.push_back(section.name);
  return names;
}

const Document::Entries* Document::raw_entries(std::string_view section) const {
  // DEFAULT maps to the defaults, not to any entry of sections_.
  if (section == DEFAULT_SECTION) return &defaults_;
  for (const auto& candidate : sections_) {
    if (candidate.name == section) return &candidate.entries;
  }
  return nullptr;
}

Items Document::collect(std::string_view section,
                        const std::function<void(const std::string&, const std::string&)>* on_refused) const {
  const Entries* own = raw_entries(section);
  if (own == nullptr) return {};
  // Merging keeps DEFAULT's order and overrides in place: with DEFAULT a=1, b=2 and the section
  // b=3, c=4, the result is a=1, b=3, c=4.
  Entries merged = defaults_;
  // For DEFAULT itself, own is the defaults, and merging them again would only copy them.
  if (own != &defaults_) {
    for (const auto& [key, value] : *own) {
      bool replaced = false;
      for (auto& entry : merged) {
        if (entry.first == key) {
          entry.second = value;
          replaced = true;
          break;
        }
      }
      if (!replaced) merged.emplace_back(key, value);
    }
  }
  // References resolve against the merged entries, so a DEFAULT value referring to b sees the
  // section's b; the lambda holds merged by reference and must not outlive this call.
  const RawLookup lookup = [&merged](const std::string& key) { return find_value(merged, key); };
  const SecretLookup secrets = secret_lookup();
  Items items;
  items.reserve(merged.size());
  for (const auto& [key, raw] : merged) {
    // Without a callback, an InterpolationError leaves this function at the first failing key;
    // with one, that key is dropped, reported, and the remaining keys are still expanded.
    if (on_refused == nullptr) {
      items.emplace_back(key, expand_value(section, key, raw, lookup, secrets).value);
      continue;
    }
    try {
      items.emplace_back(key, expand_value(section, key, raw, lookup, secrets).value);
    } catch (const InterpolationError& refusal) {
      (*on_refused)(key, refusal.what());
    }
  }
  return items;
}

Items Document::items(std::string_view section) const { return collect(section, nullptr); }

Items Document::items_lenient(
    std::string_view section,
    const std::function<void(const std::string& key, const std::string& message)>& on_refused) const {
  return collect(section, &on_refused);
}

std::optional<std::string> Document::get(std::string_view section, std::string_view key) const {
  return lookup_value(section, key, false);
}

std::optional<std::string> Document::get_shown(std::string_view section, std::string_view key) const {
  return lookup_value(section, key, true);
}

SecretLookup Document::secret_lookup() const {
  // Both lambdas hold this, so the returned lookup must not outlive the Document.
  return {[this](const std::string& key) { return is_secret_key(key); },
          [this](const std::string& key) { return shown_key(key); }, secrets_.mask};
}

std::optional<std::string> Document::lookup_value(std::string_view section, std::string_view key, bool shown) const {
  const Entries* own = raw_entries(section);
  if (own == nullptr) return std::nullopt;
  // Own entries are searched first, then the defaults, which matches the precedence of collect
  // without building a merged copy.
  const RawLookup lookup = [this, own](const std::string& name) {
    const std::string* value = find_value(*own, name);
    return value != nullptr ? value : find_value(defaults_, name);
  };
  // Only the key is lower-cased; the section name must match exactly.
  const std::string lowered = text::to_lower(key);
  const std::string* raw = lookup(lowered);
  if (raw == nullptr) return std::nullopt;
  Expansion expansion = expand_value(section, lowered, *raw, lookup, secret_lookup());
  // expand_value produces both forms; the flag picks the masked one for get_shown.
  return shown ? std::move(expansion.shown) : std::move(expansion.value);
}

}  // namespace ini
