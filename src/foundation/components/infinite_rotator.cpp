/*
 * Starts one endless relative tween at Awake and stops it in OnDestroy, using the component's
 * address as the id on both sides.
 */
#include "foundation/components/infinite_rotator.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"

namespace quillmoor::foundation {

void InfiniteRotator::Describe(engine::ComponentType<InfiniteRotator>& type) {
  type.Field("rotationVector", &InfiniteRotator::rotationVector_)
      .Field("stepDuration", &InfiniteRotator::stepDuration_);
}

void InfiniteRotator::Awake() {
  // The callbacks hold this handle instead of `this`, so a transform that has gone reads as 0 and
  // is not written.
  engine::Handle<engine::Transform> transform(
      std::static_pointer_cast<engine::Transform>(GetTransform().shared_from_this()));
  // Angle and duration are read once, here; later setter calls don't reach the running tween. With
  // z = 90, the steps go 0 to 90, then 90 to 180.
  engine::Tweens::To<float>(
      [transform] {
        auto* target = transform.Get();
        return target != nullptr ? target->GetLocalRotation() : 0.0f;
      },
      [transform](float degrees) {
        if (auto* target = transform.Get()) target->SetLocalRotation(degrees);
      },
      rotationVector_.z, stepDuration_)
      .SetRelative()
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Incremental)
      .SetId(static_cast<const void*>(this));
}

void InfiniteRotator::OnDestroy() { engine::Tweens::Kill(static_cast<const void*>(this)); }

}  // namespace quillmoor::foundation
