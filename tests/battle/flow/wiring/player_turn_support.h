#pragma once
// The player's side of a running common level, for tests that play its turns without the battle
// screen: the tank whose turn the player has, and a shot aimed at a point.

#include "battle/flow/levels/level_content.h"
#include "battle/vehicles/actors/vehicle_actor.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "teams/team_manager.h"

namespace quillmoor::level::testing {

inline vehicles::TankController* PlayerTank(CommonLevelContentController& content) {
  teams::TeamManager* teams = content.GetTeamManager();
  vehicles::VehicleEntity* acting = teams && teams->IsInitialized() ? teams->ActingVehicleEntity() : nullptr;
  if (acting == nullptr || acting->Actor().ActorType() != vehicles::ActorType::Player) return nullptr;
  auto* tank = dynamic_cast<vehicles::TankController*>(acting->Controller());
  if (tank == nullptr || !tank->IsAlive() || !tank->IsControlsEnabled()) return nullptr;
  return tank;
}

inline bool FireAt(CommonLevelContentController& content, engine::Vector2 target) {
  vehicles::TankController* tank = PlayerTank(content);
  if (tank == nullptr || tank->HasShootRequest || !tank->CanFireSelectedWeapon()) return false;
  tank->SetAim(content.AimAt(*content.GetTeamManager()->ActingVehicleEntity(), target));
  tank->RequestShot();
  return tank->HasShootRequest;
}

}  // namespace quillmoor::level::testing
