#pragma once
// A prediction with its settings fixed at construction: what a motion's spawned copy would predict.

#include <functional>
#include <utility>

#include "battle/weapons/core/weapon_component_interfaces.h"

namespace quillmoor::weapons {

class FixedPreview final : public ITrajectoryPredictable {
 public:
  using Function = std::function<engine::Vector3(float, engine::Vector2, engine::Vector2)>;
  explicit FixedPreview(Function predict) : predict_(std::move(predict)) {}
  engine::Vector3 PredictTrajectoryAtTime(float time, engine::Vector2 aimVector,
                                          engine::Vector2 additionalForce) const override {
    return predict_(time, aimVector, additionalForce);
  }

 private:
  Function predict_;
};

}  // namespace quillmoor::weapons
