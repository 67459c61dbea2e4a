/*
 * Forwards a push's force and hit point to the callback, if one is set.
 */
#include "battle/vehicles/motion/vehicle_push_receiver.h"

namespace quillmoor::vehicles {

void VehiclePushReceiver::RequestPush(float pushForce, engine::Vector2 hitPoint, float /*pushForceFraction*/) {
  if (OnPushRequested) OnPushRequested(pushForce, hitPoint);
}

}  // namespace quillmoor::vehicles
