/*
 * Binds the type names written in weapon templates to the motion classes, and makes one motion
 * method callable by name from a wired event. The strings are what template data refers to:
 * changing one breaks the templates that use it, whereas a class can be renamed as long as its
 * string stays. A new motion needs its own registration here before a template can name it.
 */
#include "battle/weapons/motion/register_motion_components.h"

#include "battle/weapons/core/wired_argument_event.h"
#include "battle/weapons/motion/arc_motion.h"
#include "battle/weapons/motion/backflip_motion.h"
#include "battle/weapons/motion/homing_motion.h"
#include "battle/weapons/motion/instant_motions.h"
#include "battle/weapons/motion/shifted_arc_motion.h"
#include "battle/weapons/motion/sin_motion.h"
#include "battle/weapons/motion/spline_motions.h"
#include "battle/weapons/motion/straight_motion.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

void RegisterMotionComponents() {
  engine::ComponentRegistry::Register<ArcMotion>("ArcMotion");
  engine::ComponentRegistry::Register<StraightMotion>("StraightMotion");
  engine::ComponentRegistry::Register<ShiftedArcMotion>("ShiftedArcMotion");
  engine::ComponentRegistry::Register<BackflipMotion>("BackflipMotion");
  engine::ComponentRegistry::Register<HomingMotion>("HomingMotion");
  engine::ComponentRegistry::Register<SinMotion>("SinMotion");
  engine::ComponentRegistry::Register<SplineMotion>("SplineMotion");
  engine::ComponentRegistry::Register<CyclicSplineMotion>("CyclicSplineMotion");
  engine::ComponentRegistry::Register<FollowTransformMotion>("FollowTransformMotion");
  engine::ComponentRegistry::Register<TeleportMotion>("TeleportMotion");
  engine::ComponentRegistry::Register<DummyMotion>("DummyMotion");
  // Tied to ContactData, so it is meant for events that pass a contact as their argument.
  ArgumentOperations<ContactData>::Register<TeleportMotion>("SetContactTarget", &TeleportMotion::SetContactTarget);
}

}  // namespace quillmoor::weapons
