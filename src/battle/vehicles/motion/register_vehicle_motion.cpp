/*
 * Makes four vehicle motion components known to the engine's registry and binds named fields to
 * their members. The Describe functions hold those bindings, and the register function at the end
 * enters each type under a string name.
 */
#include "battle/vehicles/motion/register_vehicle_motion.h"

#include "battle/vehicles/motion/tank_motion_controller.h"
#include "battle/vehicles/motion/vehicle_fuel_controller.h"
#include "battle/vehicles/motion/vehicle_push_controller.h"
#include "battle/vehicles/motion/vehicle_push_receiver.h"

namespace quillmoor::vehicles {

void TankMotionController::Describe(engine::ComponentType<TankMotionController>& type) {
  type.Field("splinePathMotion", &TankMotionController::splinePathMotion)
      .Field("splinePathRotation", &TankMotionController::splinePathRotation)
      .Field("rotationConfig", &TankMotionController::rotationConfig);
}

// Binds no fields: the fuel amount and burn rate arrive through Initialize, which overwrites the
// public members.
void VehicleFuelController::Describe(engine::ComponentType<VehicleFuelController>&) {}

void VehiclePushReceiver::Describe(engine::ComponentType<VehiclePushReceiver>&) {}

// Only the cast radius and the push duration carry the non-negative rule; the gravity multiplier
// and the push velocity are bound without it.
void VehiclePushController::Describe(engine::ComponentType<VehiclePushController>& type) {
  type.Field("targetTransform", &VehiclePushController::targetTransform)
      .Field("gravityMultiplier", &VehiclePushController::gravityMultiplier)
      .Field("pushVelocityY", &VehiclePushController::pushVelocityY)
      .Field("targetCastLayer", &VehiclePushController::targetCastLayer)
      .Field("castPoint", &VehiclePushController::castPoint)
      .Field("circleCastRadius", &VehiclePushController::circleCastRadius, engine::kNonNegative)
      .Field("maxPushDuration", &VehiclePushController::maxPushDuration, engine::kNonNegative);
}

void RegisterVehicleMotionComponents() {
  // The names are plain strings, so renaming a class does not change the name it is registered
  // under.
  engine::ComponentRegistry::Register<TankMotionController>("TankMotionController");
  engine::ComponentRegistry::Register<VehicleFuelController>("VehicleFuelController");
  engine::ComponentRegistry::Register<VehiclePushReceiver>("VehiclePushReceiver");
  engine::ComponentRegistry::Register<VehiclePushController>("VehiclePushController");
}

}  // namespace quillmoor::vehicles
