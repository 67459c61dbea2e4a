#pragma once
// The module's serializable dictionary: kept as two parallel lists (keys, values) that files
// and editors write, with the live map rebuilt from them after loading (pairwise, up to the
// shorter list; a repeated key keeps the later value). Named apart from the game's
// foundation::SerializableDictionary (a list of key/value items, duplicates reported), so a
// call never binds to the other family by accident.
//
// JSON: {"keysList": [...], "valuesList": [...]}. Main thread only.

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

namespace quillmoor::framework {

// Marks a field holding a SerializableListsDictionary for editing tools; carries nothing.
struct SerializableDictionaryAttribute {};

template <class TKey, class TValue>
class SerializableListsDictionary {
 public:
  using Map = std::unordered_map<TKey, TValue>;

  std::vector<TKey> keysList;
  std::vector<TValue> valuesList;

  // Nothing: the lists are the authored form and are never written back from the map.
  void OnBeforeSerialize() {}
  void OnAfterDeserialize() {
    dictionary = Map();
    const std::size_t count = std::min(keysList.size(), valuesList.size());
    for (std::size_t i = 0; i < count; ++i) dictionary[keysList[i]] = valuesList[i];
  }

  std::vector<TKey> Keys() const {
    std::vector<TKey> keys;
    for (const auto& [key, value] : dictionary) keys.push_back(key);
    return keys;
  }
  std::vector<TValue> Values() const {
    std::vector<TValue> values;
    for (const auto& [key, value] : dictionary) values.push_back(value);
    return values;
  }
  std::size_t Count() const noexcept { return dictionary.size(); }
  // std::out_of_range for a missing key.
  const TValue& operator[](const TKey& key) const { return dictionary.at(key); }
  TValue& operator[](const TKey& key) { return dictionary[key]; }
  TValue Item(const TKey& key, const TValue& defaultValue) const {
    auto found = dictionary.find(key);
    return found == dictionary.end() ? defaultValue : found->second;
  }
  bool TryGetValue(const TKey& key, TValue& value) const {
    auto found = dictionary.find(key);
    if (found == dictionary.end()) return false;
    value = found->second;
    return true;
  }
  // std::invalid_argument for a key already present.
  void Add(const TKey& key, const TValue& value) {
    if (!dictionary.emplace(key, value).second) throw std::invalid_argument("An item with the same key has already been added.");
  }
  void Clear() { dictionary.clear(); }
  bool Remove(const TKey& key) { return dictionary.erase(key) != 0; }
  bool ContainsKey(const TKey& key) const { return dictionary.contains(key); }
  bool ContainsValue(const TValue& value) const {
    for (const auto& entry : dictionary)
      if (entry.second == value) return true;
    return false;
  }
  auto begin() const { return dictionary.begin(); }
  auto end() const { return dictionary.end(); }

 private:
  Map dictionary;
};

template <class TKey, class TValue>
void to_json(nlohmann::json& json, const SerializableListsDictionary<TKey, TValue>& value) {
  json = nlohmann::json{{"keysList", value.keysList}, {"valuesList", value.valuesList}};
}

template <class TKey, class TValue>
void from_json(const nlohmann::json& json, SerializableListsDictionary<TKey, TValue>& value) {
  value.keysList = json.value("keysList", std::vector<TKey>{});
  value.valuesList = json.value("valuesList", std::vector<TValue>{});
  value.OnAfterDeserialize();
}

}  // namespace quillmoor::framework
