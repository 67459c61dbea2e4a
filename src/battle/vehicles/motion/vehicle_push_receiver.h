#pragma once
// The part of a vehicle that blasts push: hands each push on to whoever listens (the vehicle
// controller, which configures the push controller and switches its flow to the push state).

#include <functional>

#include "battle/contracts/weapons/damage.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::vehicles {

class VehiclePushReceiver final : public engine::Component, public weapons::IPushReceiver {
 public:
  static void Describe(engine::ComponentType<VehiclePushReceiver>& type);

  // (push force, hit point). Empty: pushes are dropped.
  std::function<void(float, engine::Vector2)> OnPushRequested;

  // A vehicle always takes the blast's full push force: the fraction is not passed on.
  void RequestPush(float pushForce, engine::Vector2 hitPoint, float pushForceFraction) override;
};

}  // namespace quillmoor::vehicles
