/*
 * Tells whether the vehicle may still act: it must exist, be alive, hold at least one health point
 * and be acting; Act itself completes at once.
 */
#include "battle/vehicles/ai/tank_ai_behaviour.h"

#include "battle/vehicles/controller/vehicle_controller.h"

namespace quillmoor::vehicles {

bool TankAiBehaviour::IsActAvailable() const {
  const auto* vehicle = parameters_.OwnVehicle.Get();
  return vehicle != nullptr && !vehicle->IsDead() && vehicle->CurrentHealthPoints() >= 1 && vehicle->IsActing;
}

engine::Task<> TankAiBehaviour::Act(std::vector<VehicleController*> /*opponentTanks*/,
                                    engine::CancellationToken /*token*/) {
  return engine::Task<>::CompletedTask();
}

}  // namespace quillmoor::vehicles
