#pragma once
// Turns its object at a constant speed every frame (the loader's spinner). The world is 2D, so
// only the z speed turns the object. Scene file type "Rotator": "speed" ([x, y, z] degrees per
// second).

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::flow {

class Rotator : public engine::Component {
 public:
  static void Describe(engine::ComponentType<Rotator>& type);

  engine::Vector3 Speed() const noexcept { return speed_; }
  void SetSpeed(engine::Vector3 speed) noexcept { speed_ = speed; }

 protected:
  void Update() override;

 private:
  engine::Vector3 speed_;
};

}  // namespace quillmoor::flow
