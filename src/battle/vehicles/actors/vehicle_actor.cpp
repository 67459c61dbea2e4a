/*
 * Copies matchmaking values into the vehicle's data and gates the turn: SetupUpgrades passes on
 * the base values, SetupWeapons pairs weapons with creation data by id and so needs the weapons
 * loaded first, and TryAct is the gated way into Act.
 */
#include "battle/vehicles/actors/vehicle_actor.h"

#include "battle/vehicles/data/vehicle_data.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/entities/vehicle_creation_data.h"

namespace quillmoor::vehicles {

void VehicleActor::SetupUpgrades(vehicles::VehicleData& vehicleData, const VehicleCreationData& creationData) {
  vehicleData.SetBaseParameters(creationData.BaseHealth, creationData.BaseDamage, creationData.BonusData);
}

void VehicleActor::SetupWeapons(vehicles::VehicleData& vehicleData, const VehicleCreationData& creationData) {
  for (const auto& weapon : vehicleData.Weapons()) {
    const std::string& id = weapon->Config()->Id();
    // Stays null when no entry has this id; with duplicate ids the first entry wins.
    const WeaponCreationData* weaponCreation = nullptr;
    for (const auto& entry : creationData.Weapons) {
      if (entry.WeaponId == id) {
        weaponCreation = &entry;
        break;
      }
    }
    if (weaponCreation == nullptr) throw VehicleActorTypeException("Weapon creation data not found");
    weapon->CurrentLevel = weaponCreation->WeaponLevel;
    weapon->CurrentRarity = weaponCreation->WeaponRarity;

    // Null entries are skipped, and missing bonus data ends in the same exception as a list
    // without this id.
    std::shared_ptr<const weapons::IWeaponBonus> bonus;
    if (creationData.BonusData) {
      for (const auto& entry : creationData.BonusData->WeaponBonuses) {
        if (entry && entry->WeaponId() == id) {
          bonus = entry;
          break;
        }
      }
    }
    if (!bonus) throw VehicleActorTypeException("Weapon bonus data not found");
    weapon->WeaponBonus = std::move(bonus);
  }
}

void VehicleActor::TryAct() {
  if (CanAct) Act();
}

}  // namespace quillmoor::vehicles
