#pragma once
// Registers the component types a vehicle controller template names: "TankController",
// "VehicleDamageReceiver", "WeaponsInventoriesContainer", "StaticInventory", "CooldownInventory",
// and, through their own areas, the motion, aiming, sound, affect, booster, ground motion and
// explosion types the template wires. Safe to call again. Main thread only.

namespace quillmoor::vehicles {

// The content's tank controller template.
inline constexpr const char* TankControllerTemplateName = "vehicles/tank_controller";

void RegisterControllerComponents();

}  // namespace quillmoor::vehicles
