#pragma once
// Turns its object for ever: every `stepDuration` seconds the local rotation grows by
// `rotationVector`, linearly and without wrapping back at 360°, each turn going on from where
// the last one ended. The world is 2D, so only the z angle of the vector turns the object.
// The tween starts at Awake with the component as its id and is killed (not completed) when
// the component is destroyed.

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/vector.h"

namespace quillmoor::foundation {

class InfiniteRotator : public engine::Component {
 public:
  static void Describe(engine::ComponentType<InfiniteRotator>& type);

  engine::Vector3 GetRotationVector() const noexcept { return rotationVector_; }
  void SetRotationVector(engine::Vector3 degrees) noexcept { rotationVector_ = degrees; }
  float GetStepDuration() const noexcept { return stepDuration_; }
  void SetStepDuration(float seconds) noexcept { stepDuration_ = seconds; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Vector3 rotationVector_;
  float stepDuration_ = 1;
};

}  // namespace quillmoor::foundation
