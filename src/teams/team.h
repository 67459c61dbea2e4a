#pragma once
// One side of a battle: its vehicle entities in order and its acting vehicle. The side follows the
// acting vehicle's weapons refresh: when that vehicle's inventory refreshes, every other living
// vehicle of the side refreshes its weapons too. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "battle/vehicles/data/vehicle_enums.h"
#include "engine/core/object.h"

namespace quillmoor::vehicles {
class BaseWeaponsInventory;
class VehicleController;
}  // namespace quillmoor::vehicles

namespace quillmoor::weapons {
class IExternalAffectEvents;
}

namespace quillmoor::vehicles {
class VehicleEntity;
}  // namespace quillmoor::vehicles

namespace quillmoor::teams {

using vehicles::VehicleEntity;
using VehicleEntityList = std::vector<std::shared_ptr<VehicleEntity>>;

class Team {
 public:
  explicit Team(settings::TeamType type) : type_(type) {}
  ~Team();
  Team(const Team&) = delete;
  Team& operator=(const Team&) = delete;

  settings::TeamType Type() const noexcept { return type_; }
  const VehicleEntityList& VehicleEntities() const noexcept { return vehicle_entities_; }
  void AddVehicleEntity(std::shared_ptr<VehicleEntity> entity);

  VehicleEntity* ActingVehicleEntity() const noexcept { return acting_vehicle_entity_; }
  // Moves the inventory subscription to the new acting vehicle (null: none). Throws
  // TeamManagerException for an entity of another side.
  void SetActingVehicleEntity(VehicleEntity* entity);

  // Whether some entity of the side has exactly that controller.
  bool ContainsController(const vehicles::VehicleController& vehicle) const;
  // The battle's affect hub (borrowed, may be null): a vehicle this side kills leaves the affects.
  void SetAffectEvents(weapons::IExternalAffectEvents* affectEvents) noexcept { affect_events_ = affectEvents; }
  // Kills, in order, every vehicle that is below 1 health point and not dead yet, and takes it out
  // of the affects.
  void TryKillVehicles();
  // Drops the subscription, deinitializes every entity in order and forgets them.
  void DeinitializeVehicles();

 private:
  void SubscribeOnEntity(VehicleEntity& entity);
  void UnsubscribeFromEntity();
  void RefreshWeapons(vehicles::BaseWeaponsInventory& inventory);

  settings::TeamType type_;
  VehicleEntityList vehicle_entities_;
  VehicleEntity* acting_vehicle_entity_ = nullptr;
  engine::Handle<vehicles::BaseWeaponsInventory> subscribed_inventory_;
  std::optional<int> refreshed_token_;
  weapons::IExternalAffectEvents* affect_events_ = nullptr;
};

struct TeamExtensions {
  // The controllers of the side's alive vehicles, in team order.
  static std::vector<vehicles::VehicleController*> GetAliveTeamVehicles(const Team& team);
  // The alive vehicle with the smallest ground distance (the earlier on a tie); null when none is
  // alive.
  static vehicles::VehicleController* GetLeftmostAliveVehicle(const Team& team);
};

}  // namespace quillmoor::teams
