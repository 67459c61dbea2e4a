#pragma once
// The start-up repair of the saved inventories, run once while the tanks service starts: it folds
// the older one-record-per-copy form into one counted record per item id (keeping the record a
// slot holds), and gives every weapon of the unlocked tanks a record. A record it cannot fold
// as written (an id the catalogue lost, equipment without settings, a level above the maximum, a
// rarity above 5) is folded as far as it goes and logged: the repair never stops the start.
// Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "teams/garage/tank_slots.h"

namespace quillmoor::teams {

class TanksInventoryValidator {
 public:
  using UnlockedIds = std::function<std::vector<std::string>()>;

  TanksInventoryValidator(const TanksStorage& storage, ITankWeaponSlotsModule& weaponSlots,
                          ITankEquipmentSlotsModule& equipmentSlots, UnlockedIds unlockedTankIdsExceptDebug,
                          GarageLinks& links);

  void ValidateWeaponsDuplicateData();
  void ValidateEquipmentsDuplicateData();
  void ValidateDefaultWeaponsInventories();

  bool IsWeaponInstalled(const settings::InventoryWeaponData& data);
  bool IsEquipmentInstalled(const settings::InventoryEquipmentData& data);
  // Throws TanksServiceException "Tank config for <id> not found".
  const std::vector<vehicles::TankWeaponInfo>& GetTankWeaponsInfo(const std::string& tankId) const;

 private:
  const TanksStorage& storage_;
  ITankWeaponSlotsModule& weapon_slots_;
  ITankEquipmentSlotsModule& equipment_slots_;
  UnlockedIds unlocked_ids_;
  GarageLinks& links_;
};

}  // namespace quillmoor::teams
