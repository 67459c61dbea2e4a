/*
 * Ties component types to the names by which templates ask for them.
 */
#include "battle/vehicles/parts/register_vehicle_parts.h"

#include "battle/level/damage_announcers.h"
#include "battle/vehicles/parts/explosion_controller.h"
#include "battle/vehicles/parts/vehicle_impacts_helper.h"
#include "battle/vehicles/parts/vehicle_pointer_controller.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::vehicles {

void RegisterVehiclePartsComponents() {
  // These strings must match the type names written in templates; changing one would leave
  // existing templates asking for a name that is not registered here.
  engine::ComponentRegistry::RegisterOnce<VehiclePointerController>("VehiclePointerController");
  engine::ComponentRegistry::RegisterOnce<VehicleImpactsHelper>("VehicleImpactsHelper");
  engine::ComponentRegistry::RegisterOnce<ExplosionController>("ExplosionController");
  engine::ComponentRegistry::RegisterOnce<level::DamageAnnouncersManager>("DamageAnnouncersManager");
}

}  // namespace quillmoor::vehicles
