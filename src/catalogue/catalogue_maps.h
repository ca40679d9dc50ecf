#pragma once
// The catalogue maps: model name to model class and service name to service class, both in
// ascending character-code order of the names (upper case before "_" before lower case, a
// name before every longer name it begins). They view the generated tables: no name or
// class is copied.
#include <algorithm>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "generated/hand_written_runtime/descriptors.h"

namespace catalogue {

// An ordered, read-only map from class name to class, over classes that live elsewhere.
template <class Desc>
class ClassMap {
 public:
  using Entry = std::pair<std::string_view, const Desc*>;

  ClassMap() = default;
  // Takes the entries in any order and sorts them by name.
  explicit ClassMap(std::vector<Entry> entries) : entries_(std::move(entries)) {
    const auto by_name = [](const Entry& a, const Entry& b) { return a.first < b.first; };
    if (!std::is_sorted(entries_.begin(), entries_.end(), by_name)) {
      std::stable_sort(entries_.begin(), entries_.end(), by_name);
    }
  }

  // The class of that exact name (case counts), or nullptr.
  const Desc* find(std::string_view name) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                     [](const Entry& entry, std::string_view key) { return entry.first < key; });
    return it != entries_.end() && it->first == name ? it->second : nullptr;
  }
  bool contains(std::string_view name) const { return find(name) != nullptr; }

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<Entry> entries_;
};

using ModelMap = ClassMap<vellox::api::ModelDesc>;
using ServiceMap = ClassMap<vellox::api::ServiceDesc>;

// One collection of the generated client as an ordered map, each class under its class
// name. Every member of a generated collection is a class, so none is passed over.
ModelMap get_dict_of_classes_from_package(std::span<const vellox::api::ModelDesc> package);
ServiceMap get_dict_of_classes_from_package(std::span<const vellox::api::ServiceDesc> package);

// Filled when the program loads, models first, and never changed afterwards.
extern const ModelMap DICT_API_MODELS;
extern const ServiceMap DICT_API_SERVICES;

}  // namespace catalogue
