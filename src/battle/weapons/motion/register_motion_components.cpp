#include "battle/weapons/motion/register_motion_components.h"

#include "battle/weapons/motion/arc_motion.h"
#include "battle/weapons/motion/backflip_motion.h"
#include "battle/weapons/motion/shifted_arc_motion.h"
#include "battle/weapons/motion/straight_motion.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

void RegisterMotionComponents() {
  engine::ComponentRegistry::Register<ArcMotion>("ArcMotion");
  engine::ComponentRegistry::Register<StraightMotion>("StraightMotion");
  engine::ComponentRegistry::Register<ShiftedArcMotion>("ShiftedArcMotion");
  engine::ComponentRegistry::Register<BackflipMotion>("BackflipMotion");
}

}  // namespace quillmoor::weapons
