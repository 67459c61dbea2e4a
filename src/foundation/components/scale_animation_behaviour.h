#pragma once
// Pops `transform` in at Start: its local scale drops to zero and grows back to what it was over
// `time` seconds, eased by `curve`. The tween has the component as its id and is killed (not
// completed) when the component is destroyed.

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"
#include "foundation/components/animation_curve.h"

namespace quillmoor::foundation {

class ScaleAnimationBehaviour : public engine::Component {
 public:
  static void Describe(engine::ComponentType<ScaleAnimationBehaviour>& type);

  void SetTarget(const std::shared_ptr<engine::Transform>& transform) { transform_ = transform; }
  engine::Transform* GetTarget() const { return transform_.Get(); }
  float GetTime() const noexcept { return time_; }
  void SetTime(float seconds) noexcept { time_ = seconds; }
  const AnimationCurve& GetCurve() const noexcept { return curve_; }
  void SetCurve(AnimationCurve curve) { curve_ = std::move(curve); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Handle<engine::Transform> transform_;
  float time_ = 0;
  AnimationCurve curve_;
};

}  // namespace quillmoor::foundation
