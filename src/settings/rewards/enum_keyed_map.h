#pragma once
// A settings map keyed by an enumeration: a JSON object whose property names are member names
// (exact, then in any letter case) or numbers.

#include <map>
#include <string>
#include <utility>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

template <class E, class V>
class EnumKeyedMap {
 public:
  using mapped_type = V;

  const std::map<E, V>& Entries() const { return entries_; }
  // Iterated as its entries, so that a range read with the map checks every value.
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  // The value under the key, or nullptr.
  const V* Find(E key) const {
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
  }

  void ReadJson(const SettingsReader& reader) {
    entries_.clear();
    for (const auto& [key, element] : reader.Json().items()) {
      const std::string path = reader.ChildPath(key);
      const auto parsed = engine::EnumTryParse<E>(key, true);
      if (!parsed) {
        throw SettingsJsonException("Cannot read settings value at '" + path + "': the key '" + key +
                                    "' names no member of its enumeration.");
      }
      V value{};
      detail::ReadElement(element, value, path);
      // A repeated key keeps the last value, as for properties.
      entries_.insert_or_assign(*parsed, std::move(value));
    }
  }

 private:
  std::map<E, V> entries_;
};

}  // namespace quillmoor::settings
