#pragma once
// Per-level values of a weapon or vehicle: a table from upgrade level to value, read as the entry
// with the greatest level not above the current one.

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/format.h"
#include "engine/core/same_bits.h"

namespace quillmoor::level {

class UpgradeValueException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The level context of a look-up: which item, its level and the allowed range.
struct UpgradeData {
  std::string Id;
  int CurrentLevel = 1;
  int MaxLevel = 1;
  int MinLevel = 1;

  // The weapon of a shot: its id and level, the MaxLevel of its garage config, MinLevel 1.
  // TShotData answers WeaponId() and WeaponLevel(); TWeaponsService answers GetConfig(id) with a
  // pointer to a config that has MaxLevel(). A weapon the garage lacks throws UpgradeValueException.
  template <class TShotData, class TWeaponsService>
  static UpgradeData GetWeaponUpgradeData(const TShotData& shotData, TWeaponsService& weaponsService) {
    const auto config = weaponsService.GetConfig(shotData.WeaponId());
    if (!config) throw UpgradeValueException("Weapon config not found (id: " + shotData.WeaponId() + ").");
    return UpgradeData{shotData.WeaponId(), shotData.WeaponLevel(), config->MaxLevel(), 1};
  }
};

template <typename T>
class ValueByLevel {
 public:
  ValueByLevel() = default;
  explicit ValueByLevel(std::map<int, T> values) : values_(std::move(values)) {}

  bool IsEmpty() const noexcept { return values_.empty(); }
  const std::map<int, T>& Values() const noexcept { return values_; }
  std::vector<int> KeysCollection() const {
    std::vector<int> keys;
    for (const auto& entry : values_) keys.push_back(entry.first);
    return keys;
  }
  std::vector<T> ValuesCollection() const {
    std::vector<T> values;
    for (const auto& entry : values_) values.push_back(entry.second);
    return values;
  }
  // The value of exactly that level; a missing level throws UpgradeValueException.
  const T& Item(int level) const { return GetValue(level); }
  bool ContainsKey(int level) const { return values_.contains(level); }
  // Whether the table holds exactly these entries, a float bit for bit: a copy of them would leave
  // it as it is (a weapon from the pool is given the same remote tables at every shot).
  bool Holds(const std::map<int, T>& values) const {
    return values_.size() == values.size() &&
           std::equal(values_.begin(), values_.end(), values.begin(), [](const auto& kept, const auto& given) {
             if constexpr (std::is_same_v<T, float>)
               return kept.first == given.first && engine::SameBits(kept.second, given.second);
             else
               return kept.first == given.first && kept.second == given.second;
           });
  }
  // Takes these entries; a table that already holds them (Holds) is left as it is, not copied again.
  void Assign(const std::map<int, T>& values) {
    if (!Holds(values)) values_ = values;
  }
  const T& GetValue(int level) const {
    const auto found = values_.find(level);
    if (found == values_.end()) throw UpgradeValueException("Upgrade dictionary has no level " + std::to_string(level));
    return found->second;
  }
  bool TryGetValue(int level, T& value) const {
    const auto found = values_.find(level);
    if (found == values_.end()) return false;
    value = found->second;
    return true;
  }

 private:
  std::map<int, T> values_;
};

// The value under the greatest level key not above data.CurrentLevel. Throws UpgradeValueException
// for an empty table, a table without MinLevel, a current level outside MinLevel..MaxLevel, or a
// found key outside them.
template <typename T>
bool TryGetValueByLevel(const ValueByLevel<T>& table, const UpgradeData& data, T& value) {
  const auto& values = table.Values();
  if (values.empty()) throw UpgradeValueException("Upgrade dictionary is empty (id: " + data.Id + ").");
  if (!values.contains(data.MinLevel)) {
    throw UpgradeValueException(
        engine::Format("Upgrade dictionary must contain min level = {0} (id: {1}).", data.MinLevel, data.Id));
  }
  if (data.CurrentLevel < data.MinLevel || data.CurrentLevel > data.MaxLevel) {
    throw UpgradeValueException(engine::Format("Incorrect level (level: {0}, maxLevel: {1}, id: {2}).",
                                               data.CurrentLevel, data.MaxLevel, data.Id));
  }
  auto it = values.upper_bound(data.CurrentLevel);
  --it;  // MinLevel is present and not above CurrentLevel, so there is one
  if (it->first < data.MinLevel || it->first > data.MaxLevel) {
    throw UpgradeValueException(
        engine::Format("Incorrect max suitable level (found level: {0}, id: {1}).", it->first, data.Id));
  }
  value = it->second;
  return true;
}

}  // namespace quillmoor::level
