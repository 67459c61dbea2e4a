/*
 * Keeps the unshifted path in position_ apart from the transform, which is placed beside it by
 * shift_. A tween started in Initialize writes shift_ through a captured pointer to this motion,
 * and the position step reads it. The tween must therefore not outlive the object, so both
 * Deinitialize and OnDestroy kill it by its id.
 */
#include "battle/weapons/motion/shifted_arc_motion.h"

#include "battle/weapons/core/weapon_component_data.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"

namespace quillmoor::weapons {

void ShiftedArcMotion::Describe(engine::ComponentType<ShiftedArcMotion>& type) { DescribeArc(type); }

void ShiftedArcMotion::Initialize(const WeaponComponentData& data) {
  ArcMotion::Initialize(data);
  position_ = GetTransform().GetPosition().XY();
  shift_ = 0.0f;
  if (!data.ShotData) return;
  const auto* payload = dynamic_cast<const ShiftPayload*>(data.ShotData->CurrentIteration().Payload().get());
  if (payload == nullptr) return;
  engine::Tweens::To<float>([this] { return shift_; }, [this](float value) { shift_ = value; },
                            payload->MaxShiftValue(), payload->ShiftTime())
      .SetEase(engine::Ease::InOutSine)
      .SetId(static_cast<const void*>(this));
}

void ShiftedArcMotion::Deinitialize() {
  ArcMotion::Deinitialize();
  engine::Tweens::Kill(static_cast<const void*>(this));
}

void ShiftedArcMotion::OnDestroy() { engine::Tweens::Kill(static_cast<const void*>(this)); }

void ShiftedArcMotion::UpdatePositionInternal(float /*deltaTime*/) {
  // Advances the stored path and not the transform, which already contains the offset and would
  // gather it again each step.
  position_ += translation_;
  engine::Transform& transform = current_transform_ != nullptr ? *current_transform_ : GetTransform();
  const engine::Vector3 right = transform.GetRight();
  // With the path at (10, 5), right axis (0, 1) and shift 2, the object sits at (10, 7).
  transform.SetPosition(engine::Vector3{position_.x + right.x * shift_, position_.y + right.y * shift_, 0.0f});
}

}  // namespace quillmoor::weapons
