#pragma once
// Who plays a vehicle: the player or the computer. The actor moves the matchmaking's numbers into
// the vehicle data and acts for the vehicle when its turn comes. Main thread only.

#include "battle/vehicles/data/vehicle_enums.h"

namespace quillmoor::vehicles {
class VehicleData;
}

namespace quillmoor::vehicles {

class VehicleCreationData;

class VehicleActor {
 public:
  virtual ~VehicleActor() = default;

  // Only the acting entity's actor may act.
  bool CanAct = true;

  virtual vehicles::ActorType ActorType() const = 0;
  // Base health, base damage and bonus data of the creation data go into the vehicle data.
  virtual void SetupUpgrades(vehicles::VehicleData& vehicleData, const VehicleCreationData& creationData);
  // Each loaded weapon gets its level and rarity from the creation data's weapon of the same id
  // and its bonus from the bonus data. Throws VehicleActorTypeException "Weapon creation data not
  // found" or "Weapon bonus data not found"; the data's own failure before weapons are loaded.
  void SetupWeapons(vehicles::VehicleData& vehicleData, const VehicleCreationData& creationData);
  // Act() while CanAct.
  void TryAct();
  // Nothing in the base.
  virtual void Act() {}
};

}  // namespace quillmoor::vehicles
