#include "battle/vehicles/actors/ai_actor.h"

#include <optional>

#include "battle/vehicles/ai/ai_manager_contract.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/vehicle_data.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/entities/vehicle_creation_data.h"

namespace quillmoor::vehicles {

AiActor::AiActor(IAiManager* aiManager, const std::shared_ptr<VehicleController>& vehicleController,
                 std::int32_t aiDifficulty)
    : ai_manager_(aiManager), target_vehicle_controller_(vehicleController), ai_difficulty_(aiDifficulty) {}

void AiActor::SetupUpgrades(VehicleData& vehicleData, const vehicles::VehicleCreationData& creationData) {
  VehicleActor::SetupUpgrades(vehicleData, creationData);
  // The presets' armour value multiplies the vehicle's own armour (1: as configured); taken as the
  // absorbed share itself, a preset of 1 would make the opponent take no damage at all.
  std::optional<float> armor;
  if (creationData.ArmorMultiplier) {
    // Without a config (a vehicle made without its service) the preset stands alone, as before.
    float own = 1.0f;
    try {
      own = vehicleData.ArmorMultiplier();
    } catch (const VehicleDataException&) {
    }
    armor = own * *creationData.ArmorMultiplier;
  }
  vehicleData.SetMultipliers(creationData.HealthMultiplier, armor, creationData.DamageMultiplier);
}

void AiActor::Act() {
  VehicleActor::Act();
  auto* vehicle = target_vehicle_controller_.Get();
  if (ai_manager_ != nullptr && vehicle != nullptr) ai_manager_->Act(*vehicle);
}

VehicleController* AiActor::TargetVehicleController() const { return target_vehicle_controller_.Get(); }

}  // namespace quillmoor::vehicles
