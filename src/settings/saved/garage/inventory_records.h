#pragma once
// The inventory entry records. Their JSON form (five fields, in this order) is the saved form of the
// weapon and equipment inventories.

#include <algorithm>
#include <climits>
#include <optional>
#include <string>

#include "engine/core/guid.h"
#include "framework/prefs/json_object_mapper.h"

namespace quillmoor::settings {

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
};
QM_JSON_OBJECT(InventoryEquipmentData, guid, equipmentId, rarity, level, count)

}  // namespace quillmoor::settings
