/*
 * Lets aiming code run without a real vehicle or weapon. An aim handler pushes its vector in
 * through UpdateAim, which makes it the current aim and also appends it to a history, so a test
 * can check the latest report or that none was made. The weapons hand a time and an aim vector to
 * the production formulas with fixed numbers that a test may change.
 */
#pragma once
// Shared helpers of the aiming tests: a recording aim source and predictable weapons that use the
// real arc and straight flight formulas.

#include <vector>

#include "battle/vehicles/aiming/aim_source.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "battle/weapons/motion/arc_trajectory.h"
#include "battle/weapons/motion/straight_trajectory.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::vehicles::testing {

class RecordingAimSource : public IAimSource {
 public:
  RecordingAimSource() : object_(engine::GameObject::CreateDetached("AimSource")) {}

  engine::Vector2 AimVector() const override { return aim; }
  engine::Vector3 AimStartPoint() const override { return start; }
  engine::Transform& Transform() const override { return object_->GetTransform(); }
  VehicleDirection Direction() const override { return direction; }
  void UpdateAim(engine::Vector2 worldAimVector) override {
    aim = worldAimVector;
    reported.push_back(worldAimVector);
  }

  // Length 1, since 0.36 + 0.64 = 1, so the default is a full-strength aim.
  engine::Vector2 aim{0.6f, 0.8f};
  engine::Vector3 start{2.0f, 3.0f, 0.0f};
  VehicleDirection direction = VehicleDirection::Right;
  std::vector<engine::Vector2> reported;

 private:
  // Owned here, so the reference from Transform() must not be used after this source is gone.
  std::shared_ptr<engine::GameObject> object_;
};

struct ArcWeapon : weapons::ITrajectoryPredictable {
  float speed = 20.0f;
  engine::Vector2 gravity{0.0f, -10.0f};
  engine::Vector3 PredictTrajectoryAtTime(float time, engine::Vector2 aimVector,
                                          engine::Vector2 additionalForce) const override {
    return weapons::ArcTrajectory::PredictTrajectoryAtTime(time, aimVector, speed, gravity, additionalForce);
  }
};

struct StraightWeapon : weapons::ITrajectoryPredictable {
  float speed = 12.0f;
  // The additional force is left unnamed because straight flight ignores it.
  engine::Vector3 PredictTrajectoryAtTime(float time, engine::Vector2 aimVector, engine::Vector2) const override {
    return weapons::StraightTrajectory::PredictTrajectoryAtTime(time, aimVector, speed);
  }
};

}  // namespace quillmoor::vehicles::testing
