#pragma once
// A short hop of an object's body in place when an explosion pushes it: higher, longer and sooner
// the nearer the object was to the centre. One hop at a time; a new one starts from wherever the
// body is and every hop lands at the rest position. The hop is a tween whose id is this controller.
// File fields "targetTransform", "pushForceFractionLimit", "jumpPowerBase", "jumpPowerMultiplier",
// "jumpDurationBase", "jumpDurationMultiplier", "jumpMaxDelay". Main thread only.

#include <functional>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"
#include "foundation/ranges/min_max_value.h"

namespace quillmoor::terrain {

class TerrainObjectJumpController : public engine::Component {
 public:
  static void Describe(engine::ComponentType<TerrainObjectJumpController>& type);

  // Template values. An empty target hops this component's own object.
  engine::Handle<engine::Transform> targetTransform;
  foundation::MinMaxFloat pushForceFractionLimit{0.2f, 0.8f};
  float jumpPowerBase = 10.0f;
  float jumpPowerMultiplier = 0.5f;
  float jumpDurationBase = 0.7f;
  float jumpDurationMultiplier = 0.3f;
  float jumpMaxDelay = 0.1f;

  // The body's rest position is its local position now.
  void Initialize();
  // Replaces any running hop. `onComplete` (may be empty) runs when the body has landed.
  void Jump(float pushForce, float pushForceFraction, std::function<void()> onComplete = nullptr);
  // Kills the hop without its completion; `resetPosition` puts the body back at rest.
  void StopJumping(bool resetPosition);
  // StopJumping(true).
  void Deinitialize();

  // What a hop with these values does (the fraction clamped).
  struct HopParameters {
    float height = 0.0f;
    float duration = 0.0f;
    float delay = 0.0f;
  };
  HopParameters ComputeHop(float pushForce, float pushForceFraction) const;

  bool IsJumping() const;
  engine::Vector3 OriginalPosition() const noexcept { return original_position_; }
  engine::Transform& Target() const;

 private:
  engine::Vector3 original_position_;
};

}  // namespace quillmoor::terrain
