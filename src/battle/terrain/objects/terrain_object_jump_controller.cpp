/*
 * Turns a push into a single tween that carries the target's local position back to a stored rest
 * position along an arc. Initialize must run first, since Jump, the landing and Deinitialize all
 * use the position it stores. Jump gets its numbers from ComputeHop, and the tween is keyed by the
 * controller's address, which is how StopJumping and IsJumping find it.
 */
#include "battle/terrain/objects/terrain_object_jump_controller.h"

#include <algorithm>
#include <memory>

#include "engine/tween/tween.h"

namespace quillmoor::terrain {

engine::Transform& TerrainObjectJumpController::Target() const {
  if (auto* target = targetTransform.Get()) return *target;
  return GetTransform();
}

// Called during a hop, this would store a point in mid-air as the rest position, and later hops
// would land there.
void TerrainObjectJumpController::Initialize() { original_position_ = Target().GetLocalPosition(); }

TerrainObjectJumpController::HopParameters TerrainObjectJumpController::ComputeHop(float pushForce,
                                                                                   float pushForceFraction) const {
  const float low = pushForceFractionLimit.MinValue();
  // std::clamp needs low <= high, so a range entered the wrong way round collapses to its minimum.
  const float high = std::max(low, pushForceFractionLimit.MaxValue());
  const float f = std::clamp(pushForceFraction, low, high);
  HopParameters hop;
  // With the default fields, force 20 and fraction 0.9: f is 0.8, height 10 + 0.8 * 10 = 18,
  // duration 0.94, delay 0.02.
  hop.height = jumpPowerBase + f * (jumpPowerMultiplier * pushForce);
  hop.duration = jumpDurationBase + f * jumpDurationMultiplier;
  hop.delay = jumpMaxDelay - f * jumpMaxDelay;
  return hop;
}

void TerrainObjectJumpController::Jump(float pushForce, float pushForceFraction, std::function<void()> onComplete) {
  const HopParameters hop = ComputeHop(pushForce, pushForceFraction);
  // Leaves the body where the old hop had it, so the new arc starts there without a jump back to
  // rest.
  StopJumping(false);

  // One jump to the rest position: the straight line from where the body is, lifted by a parabola
  // that peaks at the hop's height half way.
  std::weak_ptr<TerrainObjectJumpController> weak =
      std::static_pointer_cast<TerrainObjectJumpController>(shared_from_this());
  auto start = std::make_shared<engine::Vector3>(Target().GetLocalPosition());
  auto started = std::make_shared<bool>(false);
  engine::Tweens::Float(0.0f, 1.0f, hop.duration,
                        [weak, start, started, height = hop.height](float t) {
                          auto self = weak.lock();
                          if (!self || self->IsDestroyed()) return;
                          engine::Transform& target = self->Target();
                          // Read at the first step rather than in Jump, because the body may move
                          // during the delay.
                          if (!*started) {
                            *start = target.GetLocalPosition();  // where the body is once the delay ends
                            *started = true;
                          }
                          const engine::Vector3 end = self->original_position_;
                          engine::Vector3 position = *start + (end - *start) * t;
                          // 4t(1 - t) is 0 at both ends and 1 at t = 0.5; at t = 0.25 the lift is
                          // 0.75 of the height.
                          position.y += height * 4.0f * t * (1.0f - t);
                          target.SetLocalPosition(position);
                        })
      .SetEase(engine::Ease::Linear)
      .SetDelay(hop.delay)
      .SetId(static_cast<const void*>(this))
      .OnComplete([weak, onComplete = std::move(onComplete)] {
        auto self = weak.lock();
        if (!self || self->IsDestroyed()) return;
        // Set before the callback, so the callback finds the body exactly at rest.
        self->Target().SetLocalPosition(self->original_position_);
        if (onComplete) onComplete();
      });
}

void TerrainObjectJumpController::StopJumping(bool resetPosition) {
  // Killed before the reset; a tween still running would overwrite the rest position at its next
  // step.
  engine::Tweens::Kill(static_cast<const void*>(this));
  if (resetPosition) Target().SetLocalPosition(original_position_);
}

void TerrainObjectJumpController::Deinitialize() { StopJumping(true); }

bool TerrainObjectJumpController::IsJumping() const {
  return engine::Tweens::IsTweening(static_cast<const void*>(this));
}

void TerrainObjectJumpController::Describe(engine::ComponentType<TerrainObjectJumpController>& type) {
  type.Field("targetTransform", &TerrainObjectJumpController::targetTransform)
      .Field("pushForceFractionLimit", &TerrainObjectJumpController::pushForceFractionLimit)
      .Field("jumpPowerBase", &TerrainObjectJumpController::jumpPowerBase)
      .Field("jumpPowerMultiplier", &TerrainObjectJumpController::jumpPowerMultiplier)
      .Field("jumpDurationBase", &TerrainObjectJumpController::jumpDurationBase)
      .Field("jumpDurationMultiplier", &TerrainObjectJumpController::jumpDurationMultiplier)
      .Field("jumpMaxDelay", &TerrainObjectJumpController::jumpMaxDelay)
      .Operation("Deinitialize", &TerrainObjectJumpController::Deinitialize);
}

}  // namespace quillmoor::terrain
