#pragma once
// Registers the small vehicle components (pointer, impacts helper, death explosion) and the damage
// numbers for templates; safe to call again.

namespace quillmoor::vehicles {

void RegisterVehiclePartsComponents();

}  // namespace quillmoor::vehicles
