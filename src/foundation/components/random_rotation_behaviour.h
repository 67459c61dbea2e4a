#pragma once
// Tilts `transform` to a random angle at Start: its z angle (world) becomes a random float in
// [0, 360], x and y (which the 2D world does not have) untouched.

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"

namespace quillmoor::foundation {

class RandomRotationBehaviour : public engine::Component {
 public:
  static void Describe(engine::ComponentType<RandomRotationBehaviour>& type);

  void SetTarget(const std::shared_ptr<engine::Transform>& transform) { transform_ = transform; }
  engine::Transform* GetTarget() const { return transform_.Get(); }

 protected:
  void Start() override;

 private:
  engine::Handle<engine::Transform> transform_;
};

}  // namespace quillmoor::foundation
