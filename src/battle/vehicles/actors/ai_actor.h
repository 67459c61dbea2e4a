#pragma once
// A computer-driven vehicle: its act asks the AI manager to play the vehicle's turn, and it takes
// the matchmaking preset's multipliers, which a player's vehicle never gets. Main thread only.

#include <cstdint>
#include <memory>

#include "engine/core/object.h"
#include "battle/vehicles/actors/vehicle_actor.h"

namespace quillmoor::vehicles {

class IAiManager;
class VehicleController;

class AiActor final : public vehicles::VehicleActor {
 public:
  // The manager is borrowed and may be null (then the actor acts nothing).
  AiActor(IAiManager* aiManager, const std::shared_ptr<VehicleController>& vehicleController,
          std::int32_t aiDifficulty);

  vehicles::ActorType ActorType() const override { return vehicles::ActorType::Ai; }
  // The base copy, then the creation data's optional health, armour and damage multipliers.
  void SetupUpgrades(VehicleData& vehicleData, const vehicles::VehicleCreationData& creationData) override;
  // The AI manager's act for the vehicle; nothing without a manager or once the vehicle is gone.
  void Act() override;

  IAiManager* AiManager() const noexcept { return ai_manager_; }
  VehicleController* TargetVehicleController() const;
  std::int32_t AiDifficulty() const noexcept { return ai_difficulty_; }

 private:
  IAiManager* ai_manager_;
  engine::Handle<VehicleController> target_vehicle_controller_;
  std::int32_t ai_difficulty_;
};

}  // namespace quillmoor::vehicles
