#pragma once

namespace quillmoor::vehicles {

// Registers the vehicle's motion, fuel and push components with the engine's component registry
// (once at start-up, after the ground-motion components).
void RegisterVehicleMotionComponents();

}  // namespace quillmoor::vehicles
