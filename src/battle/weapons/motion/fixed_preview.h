#pragma once
// A prediction with its settings fixed at construction: what a motion's spawned copy would predict.

#include <memory>
#include <span>
#include <utility>

#include "battle/weapons/core/weapon_component_interfaces.h"

namespace quillmoor::weapons {

// `Predict` is called as PredictTrajectoryAtTime is; a run of points calls it inline, point by point.
template <class Predict>
class FixedPreview final : public ITrajectoryPredictable {
 public:
  explicit FixedPreview(Predict predict) : predict_(std::move(predict)) {}
  engine::Vector3 PredictTrajectoryAtTime(float time, engine::Vector2 aimVector,
                                          engine::Vector2 additionalForce) const override {
    return predict_(time, aimVector, additionalForce);
  }
  void PredictTrajectoryAtTimes(std::span<const float> times, engine::Vector2 aimVector,
                                engine::Vector2 additionalForce, engine::Vector3* points) const override {
    for (const float time : times) *points++ = predict_(time, aimVector, additionalForce);
  }

 private:
  Predict predict_;
};

template <class Predict>
std::shared_ptr<const ITrajectoryPredictable> MakeFixedPreview(Predict predict) {
  return std::make_shared<const FixedPreview<Predict>>(std::move(predict));
}

}  // namespace quillmoor::weapons
