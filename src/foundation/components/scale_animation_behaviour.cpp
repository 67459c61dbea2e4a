/*
 * Grows a transform from zero to its authored scale with one tween begun at Start, and kills that
 * tween by the component's address in OnDestroy.
 */
#include "foundation/components/scale_animation_behaviour.h"

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"

namespace quillmoor::foundation {

void ScaleAnimationBehaviour::Describe(engine::ComponentType<ScaleAnimationBehaviour>& type) {
  type.Field("transform", &ScaleAnimationBehaviour::transform_)
      .Field("time", &ScaleAnimationBehaviour::time_)
      .Field("curve", &ScaleAnimationBehaviour::curve_);
}

void ScaleAnimationBehaviour::Start() {
  auto* target = transform_.Get();
  if (target == nullptr) {
    engine::LogError("ScaleAnimationBehaviour on '" + GetGameObject().GetName() + "': transform is not set");
    return;
  }
  // Read before the scale is zeroed; the other way round the tween would run from zero to zero.
  const engine::Vector3 scale = target->GetLocalScale();
  target->SetLocalScale(engine::Vector3::Zero());
  engine::Handle<engine::Transform> handle = transform_;
  // The curve's value is the fraction of the authored scale: 0.5 on a scale of 2 gives 1. AsEase
  // copies the curve, so later edits don't reach the running tween.
  engine::Tweens::To<engine::Vector3>(
      [handle] {
        auto* transform = handle.Get();
        return transform != nullptr ? transform->GetLocalScale() : engine::Vector3::Zero();
      },
      [handle](engine::Vector3 value) {
        if (auto* transform = handle.Get()) transform->SetLocalScale(value);
      },
      scale, time_)
      .SetEase(curve_.AsEase())
      .SetId(static_cast<const void*>(this));
}

void ScaleAnimationBehaviour::OnDestroy() { engine::Tweens::Kill(static_cast<const void*>(this)); }

}  // namespace quillmoor::foundation
