#pragma once
// The inventory entry records. Their JSON form (five fields, in this order) is the saved form of the
// weapon and equipment inventories.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/guid.h"
#include "framework/prefs/json_object_mapper.h"

namespace quillmoor::settings {

class InventoryWeaponException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class InventoryEquipmentException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The rules both record kinds share; TException names the kind in failures. Kept as members (not a
// base) so the records stay aggregates.
#define QM_COUNTABLE_INVENTORY_RECORD(TException)                                                    \
  static constexpr int MaxRarity = 5;                                                                \
  bool IsValidCount() const { return count.has_value(); }                                            \
  bool IsEnoughCount(int targetCount) const { return count && *count >= targetCount; }               \
  /* Clamped to 0..2147483647; no value stores 0. */                                                 \
  void SetCount(std::optional<std::int64_t> newCount) { count = ClampCount(newCount.value_or(0)); }  \
  void IncreaseLevel() { ++level; }                                                                  \
  void SetLevel(int newLevel, int maxLevel) {                                                        \
    if (newLevel > maxLevel) throw TException("Level more than max level: " + std::to_string(newLevel)); \
    level = newLevel;                                                                                \
  }                                                                                                  \
  void SetRarity(int newRarity) {                                                                    \
    if (newRarity > MaxRarity) throw TException("Rarity more than max rarity: " + std::to_string(newRarity)); \
    rarity = newRarity;                                                                              \
  }                                                                                                  \
  static int ClampCount(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX)); }

struct InventoryWeaponData {
  std::string guid;
  std::string weaponId;
  int rarity = 1;
  int level = 1;
  // No value: a record of the older one-record-per-copy form.
  std::optional<int> count;

  static InventoryWeaponData CreateNew(const std::string& itemId) {
    return InventoryWeaponData{engine::Guid::NewGuid().ToString(), itemId, 1, 1, 0};
  }
  bool operator==(const InventoryWeaponData&) const = default;
  const std::string& ItemId() const noexcept { return weaponId; }
  QM_COUNTABLE_INVENTORY_RECORD(InventoryWeaponException)
};
QM_JSON_OBJECT(InventoryWeaponData, guid, weaponId, rarity, level, count)

struct InventoryEquipmentData {
  std::string guid;
  std::string equipmentId;
  int rarity = 1;
  int level = 1;
  std::optional<int> count;

  static InventoryEquipmentData CreateNew(const std::string& itemId) {
    return InventoryEquipmentData{engine::Guid::NewGuid().ToString(), itemId, 1, 1, 0};
  }
  bool operator==(const InventoryEquipmentData&) const = default;
  const std::string& ItemId() const noexcept { return equipmentId; }
  QM_COUNTABLE_INVENTORY_RECORD(InventoryEquipmentException)
};
QM_JSON_OBJECT(InventoryEquipmentData, guid, equipmentId, rarity, level, count)

}  // namespace quillmoor::settings
