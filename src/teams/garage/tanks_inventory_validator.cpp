/*
 * Repairs the saved weapon and equipment lists in three passes that share the garage links and the
 * list of unlocked tanks. The two folding passes run FoldDuplicates on a copy of a list, which
 * merges each id's records into one and collects the surplus; the pass then writes the copy back,
 * removes the surplus and saves. The installed checks ask the slot modules which record a tank
 * holds, and that decides which one survives. The last pass adds a new record for a weapon that
 * has none.
 */
#include "teams/garage/tanks_inventory_validator.h"

#include <algorithm>
#include <optional>

#include "battle/weapons/core/weapon_records.h"
#include "engine/core/log.h"
#include "teams/garage/tanks_service.h"

namespace quillmoor::teams {

namespace {

// Folds each id's group of older-form records into its target. `maxLevel` answers the item's
// highest level (none when unknown); `onFolded` runs once per folded id.
template <class TRecord>
void FoldDuplicates(std::vector<TRecord>& inventory, const std::function<bool(const TRecord&)>& isInstalled,
                    const std::function<std::optional<int>(const std::string&)>& maxLevel,
                    const std::function<void(const std::string&)>& onFolded, std::vector<TRecord>& removal,
                    const char* kind) {
  for (std::size_t index = 0; index < inventory.size(); ++index) {
    const std::string id = inventory[index].ItemId();
    // Folded records stay in the list until the caller removes them, so the later members of a
    // folded group are met again here. Without this skip their id could be folded a second time.
    if (std::any_of(removal.begin(), removal.end(), [&](const TRecord& record) { return record.ItemId() == id; }))
      continue;
    std::vector<std::size_t> group;
    for (std::size_t i = 0; i < inventory.size(); ++i) {
      if (inventory[i].ItemId() == id) group.push_back(i);
    }
    std::size_t target = group.front();
    // Slots point to records by guid, so the first record that a slot holds becomes the target.
    // Removing it instead would leave the slot with a guid the inventory no longer knows. With no
    // installed record, the first of the group stays.
    for (const std::size_t i : group) {
      if (isInstalled(inventory[i])) {
        target = i;
        break;
      }
    }
    // Only the target's count is looked at. When it is already valid, the whole group is left as
    // it is and onFolded does not run.
    if (inventory[target].IsValidCount()) continue;
    // Level and rarity are each the highest in the group and may come from different records.
    // Levels 2, 5, 3 with rarities 1, 0, 2 give level 5 and rarity 2, with a count of 3.
    int level = 0;
    int rarity = 0;
    for (const std::size_t i : group) {
      level = std::max(level, inventory[i].level);
      rarity = std::max(rarity, inventory[i].rarity);
    }
    onFolded(id);
    TRecord& record = inventory[target];
    if (const auto max = maxLevel(id)) {
      if (level > *max) {
        engine::LogWarning(std::string("Inventory repair: ") + kind + " " + id + " level " + std::to_string(level) +
                           " above its maximum " + std::to_string(*max) + ", kept at the maximum");
        level = *max;
      }
    } else {
      engine::LogWarning(std::string("Inventory repair: ") + kind + " " + id +
                         " has no config; its level is kept unbounded");
    }
    if (rarity > TRecord::MaxRarity) {
      engine::LogWarning(std::string("Inventory repair: ") + kind + " " + id + " rarity " + std::to_string(rarity) +
                         " above " + std::to_string(TRecord::MaxRarity) + ", kept at " +
                         std::to_string(TRecord::MaxRarity));
      rarity = TRecord::MaxRarity;
    }
    record.level = level;
    record.SetRarity(rarity);
    // The count is the number of records in the group, not a sum of their stored counts.
    record.SetCount(static_cast<std::int64_t>(group.size()));
    // Copies go to the removal list and the inventory keeps its size, so the indexes in the group
    // and the reference to the target stay valid.
    for (const std::size_t i : group) {
      if (i != target) removal.push_back(inventory[i]);
    }
  }
}

}  // namespace

TanksInventoryValidator::TanksInventoryValidator(const TanksStorage& storage, ITankWeaponSlotsModule& weaponSlots,
                                                 ITankEquipmentSlotsModule& equipmentSlots,
                                                 UnlockedIds unlockedTankIdsExceptDebug, GarageLinks& links)
    : storage_(storage),
      weapon_slots_(weaponSlots),
      equipment_slots_(equipmentSlots),
      unlocked_ids_(std::move(unlockedTankIdsExceptDebug)),
      links_(links) {}

// Asks for the unlocked ids on each call, so a tank unlocked since the last call is included. The
// match is by guid: another record of the same weapon id does not count as installed.
bool TanksInventoryValidator::IsWeaponInstalled(const settings::InventoryWeaponData& data) {
  for (const auto& tankId : unlocked_ids_()) {
    if (weapon_slots_.IsWeaponAlreadyInstalledByGuid(tankId, data)) return true;
  }
  return false;
}

bool TanksInventoryValidator::IsEquipmentInstalled(const settings::InventoryEquipmentData& data) {
  for (const auto& tankId : unlocked_ids_()) {
    if (equipment_slots_.IsEquipmentAlreadyInstalledByGuid(tankId, data)) return true;
  }
  return false;
}

// The local pointer ends on return; the reference stays usable because the storage still owns the
// config.
const std::vector<vehicles::TankWeaponInfo>& TanksInventoryValidator::GetTankWeaponsInfo(
    const std::string& tankId) const {
  const auto config = storage_.Find(tankId);
  if (!config) throw TanksServiceException("Tank config for " + tankId + " not found");
  return config->Weapons();
}

void TanksInventoryValidator::ValidateWeaponsDuplicateData() {
  auto& inventory = links_.Require(&GarageLinks::inventory, "inventory");
  auto& weapons = links_.Require(&GarageLinks::weapons, "weapons");
  // Folding changes records in place, never the list, until the removal below.
  auto list = inventory.WeaponsInventory();
  InventoryWeapons removal;
  FoldDuplicates<settings::InventoryWeaponData>(
      list, [&](const settings::InventoryWeaponData& record) { return IsWeaponInstalled(record); },
      [&](const std::string& id) -> std::optional<int> {
        const auto config = weapons.GetConfig(id);
        if (!config) return std::nullopt;
        // A config without level settings is treated like an unknown maximum, so the fold goes on
        // with the level unbounded.
        try {
          return config->MaxLevel();
        } catch (const std::exception& error) {
          engine::LogWarning("Inventory repair: weapon " + id + " has no level settings: " + error.what());
          return std::nullopt;
        }
      },
      [&](const std::string& id) {
        if (!weapons.GetConfig(id)) {
          engine::LogWarning("Inventory repair: weapon " + id +
                             " is not in the catalogue; its dropped-once flag is not set");
          return;
        }
        weapons.SetWeaponDroppedOnce(id, true);
      },
      removal, "weapon");
  // The copy still contains the surplus records, so it must be written back before the removal;
  // assigned afterwards, it would bring them back.
  inventory.WeaponsInventory() = std::move(list);
  if (!removal.empty()) inventory.RemoveWeaponsRange(removal);
  inventory.SaveWeaponsInventory();
}

// Takes the same steps as the weapon pass, but with nothing to do per folded id, as equipment has
// no dropped-once flag here.
void TanksInventoryValidator::ValidateEquipmentsDuplicateData() {
  auto& inventory = links_.Require(&GarageLinks::inventory, "inventory");
  auto& equipment = links_.Require(&GarageLinks::equipment, "equipment");
  auto list = inventory.EquipmentsInventory();
  InventoryEquipments removal;
  FoldDuplicates<settings::InventoryEquipmentData>(
      list, [&](const settings::InventoryEquipmentData& record) { return IsEquipmentInstalled(record); },
      [&](const std::string& id) -> std::optional<int> {
        const auto config = equipment.GetConfig(id);
        if (!config) return std::nullopt;
        try {
          return config->MaxLevel();
        } catch (const std::exception& error) {
          engine::LogWarning("Inventory repair: equipment " + id + " has no settings: " + error.what());
          return std::nullopt;
        }
      },
      [](const std::string&) {}, removal, "equipment");
  inventory.EquipmentsInventory() = std::move(list);
  if (!removal.empty()) inventory.RemoveEquipmentsRange(removal);
  inventory.SaveEquipmentsInventory();
}

// The lookup runs again for each weapon of each tank, after any earlier push, and existing records
// are left unchanged.
void TanksInventoryValidator::ValidateDefaultWeaponsInventories() {
  auto& inventory = links_.Require(&GarageLinks::inventory, "inventory");
  for (const auto& tankId : unlocked_ids_()) {
    for (const auto& info : GetTankWeaponsInfo(tankId)) {
      if (inventory.GetInventoryWeaponDataById(info.Id()) == nullptr)
        inventory.WeaponsInventory().push_back(settings::InventoryWeaponData::CreateNew(info.Id()));
    }
  }
  inventory.SaveWeaponsInventory();
}

}  // namespace quillmoor::teams
