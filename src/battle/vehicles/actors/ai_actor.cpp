#include "battle/vehicles/actors/ai_actor.h"

#include "battle/vehicles/ai/ai_manager_contract.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/vehicle_data.h"
#include "battle/vehicles/entities/vehicle_creation_data.h"

namespace quillmoor::vehicles {

AiActor::AiActor(IAiManager* aiManager, const std::shared_ptr<VehicleController>& vehicleController,
                 std::int32_t aiDifficulty)
    : ai_manager_(aiManager), target_vehicle_controller_(vehicleController), ai_difficulty_(aiDifficulty) {}

void AiActor::SetupUpgrades(VehicleData& vehicleData, const vehicles::VehicleCreationData& creationData) {
  VehicleActor::SetupUpgrades(vehicleData, creationData);
  vehicleData.SetMultipliers(creationData.HealthMultiplier, creationData.ArmorMultiplier,
                             creationData.DamageMultiplier);
}

void AiActor::Act() {
  VehicleActor::Act();
  auto* vehicle = target_vehicle_controller_.Get();
  if (ai_manager_ != nullptr && vehicle != nullptr) ai_manager_->Act(*vehicle);
}

VehicleController* AiActor::TargetVehicleController() const { return target_vehicle_controller_.Get(); }

}  // namespace quillmoor::vehicles
