#pragma once
// The short bounce of a counter or icon when a value is added to it: a scale to the bounced
// size and back to the remembered start scale, 2 × timeToBounce in all. Owners call Initialize
// when they initialize (it remembers the start scale), Deinitialize when hidden, Bounce on
// every added amount. Scene file type "ObjectBouncer": "bounceAnimationSettings" (the bounce
// asset's JSON form), "transformToBounce" (an object reference). Main thread.

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "ui/animations/dynamic_animation_settings.h"

namespace quillmoor::ui {

class ObjectBouncer : public engine::Component {
 public:
  static void Describe(engine::ComponentType<ObjectBouncer>& type);

  void Initialize();
  // Stops a running bounce where it is.
  void Deinitialize();
  // Completes a running bounce first, so the scale never drifts from the start scale.
  void Bounce();

  const BounceAnimationSettings& Settings() const noexcept { return settings_; }
  void SetSettings(const BounceAnimationSettings& settings) { settings_ = settings; }
  void SetTransformToBounce(const std::shared_ptr<engine::GameObject>& object) { transform_to_bounce_ = object; }
  engine::Vector3 StartScale() const noexcept { return start_scale_; }

 protected:
  void OnDestroy() override;

 private:
  void KillTweens(bool complete);

  BounceAnimationSettings settings_;
  engine::Handle<engine::GameObject> transform_to_bounce_;
  engine::Vector3 start_scale_;
};

}  // namespace quillmoor::ui
