#pragma once
// The game's authored map: kept as a list of key/value items in authoring order (what files
// hold) and rebuilt into a hash map after loading. A key that repeats in the list is reported
// (naming the source, the item and the key) and skipped: the first item of a key wins and the
// items after it still load. Add refuses a present key without touching the list, so the list
// and the map never disagree. Enumeration is over the map (hash order).
//
// The framework's SerializableListsDictionary (parallel key and value lists) is a separate
// family with its own name. JSON: [{"key": …, "value": …}, …]. Main thread only.

#include <cstddef>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace quillmoor::foundation {

template <class TKey, class TValue>
class SerializableDictionary {
 public:
  struct DictionaryItem {
    DictionaryItem() = default;
    DictionaryItem(TKey key_, TValue value_) : key(std::move(key_)), value(std::move(value_)) {}
    TKey key{};
    TValue value{};
  };
  using Map = std::unordered_map<TKey, TValue>;

  const Map& Dictionary() const noexcept { return dictionary_; }
  const std::vector<DictionaryItem>& List() const noexcept { return list; }

  // std::out_of_range for a missing key.
  const TValue& operator[](const TKey& key) const { return dictionary_.at(key); }

  // True when two items of the list share a key.
  bool ContainsDuplicates() const {
    std::unordered_set<TKey> seen;
    for (const auto& item : list)
      if (!seen.insert(item.key).second) return true;
    return false;
  }

  // Appends the item and maps it; std::invalid_argument (nothing changed) for a present key.
  void Add(const TKey& key, const TValue& value) {
    if (dictionary_.contains(key)) throw std::invalid_argument("An item with the same key has already been added.");
    list.emplace_back(key, value);
    dictionary_.emplace(key, value);
  }
  void Clear() {
    list.clear();
    dictionary_.clear();
  }
  bool TryGetValue(const TKey& key, TValue& value) const {
    auto found = dictionary_.find(key);
    if (found == dictionary_.end()) return false;
    value = found->second;
    return true;
  }
  bool ContainsKey(const TKey& key) const { return dictionary_.contains(key); }
  std::size_t Count() const noexcept { return dictionary_.size(); }
  auto begin() const { return dictionary_.begin(); }
  auto end() const { return dictionary_.end(); }

  // The list is already the stored form.
  void OnBeforeSerialize() {}
  // Rebuilds the map in list order; returns how many repeated items were skipped (each logged,
  // naming `source`).
  std::size_t OnAfterDeserialize(std::string_view source = {}) {
    dictionary_.clear();
    std::size_t skipped = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (dictionary_.emplace(list[i].key, list[i].value).second) continue;
      ++skipped;
      engine::LogWarning(std::string(source.empty() ? "authored dictionary" : source) + ": item " + std::to_string(i) +
                         " repeats key " + KeyText(list[i].key) + "; it is skipped");
    }
    return skipped;
  }

  // The authored list (editing tools, loaders); call OnAfterDeserialize after changing it.
  std::vector<DictionaryItem> list;

 private:
  static std::string KeyText(const TKey& key) {
    if constexpr (requires(std::ostream& out) { out << key; }) {
      std::ostringstream out;
      out << key;
      return "\"" + out.str() + "\"";
    } else if constexpr (std::is_enum_v<TKey>) {
      return std::to_string(static_cast<long long>(key));
    } else {
      return "(not printable)";
    }
  }

  Map dictionary_;
};

template <class TKey, class TValue>
void to_json(nlohmann::json& json, const SerializableDictionary<TKey, TValue>& value) {
  json = nlohmann::json::array();
  for (const auto& item : value.list) json.push_back({{"key", item.key}, {"value", item.value}});
}

// Reads the items and rebuilds the map (a repeated key is logged and skipped). An item without
// "key" or "value" throws nlohmann::json::exception.
template <class TKey, class TValue>
void from_json(const nlohmann::json& json, SerializableDictionary<TKey, TValue>& value) {
  value.list.clear();
  for (const auto& item : json) value.list.emplace_back(item.at("key").get<TKey>(), item.at("value").get<TValue>());
  value.OnAfterDeserialize();
}

}  // namespace quillmoor::foundation
