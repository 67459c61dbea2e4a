/*
 * Ties the aim handlers, the trajectory previews and their container to the type names by which
 * templates ask for them, as one step of the vehicle controller's registration.
 */
#include "battle/vehicles/aiming/register_aiming_components.h"

#include "battle/vehicles/aiming/aim_handlers.h"
#include "battle/vehicles/aiming/aim_trajectories_container.h"
#include "battle/vehicles/aiming/beam_trajectories.h"
#include "battle/vehicles/aiming/dotty_trajectory.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::vehicles {

void RegisterAimingComponents() {
  // Each string is the key a template uses for the type, so renaming one breaks the templates that
  // still name the old key.
  engine::ComponentRegistry::Register<DottyAimHandler>("DottyAimHandler");
  engine::ComponentRegistry::Register<LinearAimHandler>("LinearAimHandler");
  engine::ComponentRegistry::Register<SideAimHandler>("SideAimHandler");
  engine::ComponentRegistry::Register<DottyTrajectory>("DottyTrajectory");
  engine::ComponentRegistry::Register<LinearTrajectory>("LinearTrajectory");
  engine::ComponentRegistry::Register<SideTrajectory>("SideTrajectory");
  engine::ComponentRegistry::Register<AimTrajectoriesContainer>("AimTrajectoriesContainer");
}

}  // namespace quillmoor::vehicles
