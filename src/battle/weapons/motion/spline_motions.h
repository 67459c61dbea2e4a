#pragma once
// Crawlers: weapons that move along the ground instead of through the air.
//
// SplineMotion crawls "distance" ground units (grown by the distance bonus) at "speed" in the
// launch's X direction (reversed with "isNeedInverseDirection"), "positionYOffset" above the
// ground, turning smoothly to the ground's slope; it raises "onSplineMoved" (the spline position)
// every step and "onDistanceReached" (its position) in every step once the distance is used up.
// The object is placed at the position reached in the previous step.
//
// CyclicSplineMotion crawls back and forth: one leg per entry of "iterationDistances", turning
// at the end of each; after the last it raises "onMotionCompleted" and keeps going.
//
// Neither has a velocity or a translation of its own (both stay zero). Template types
// "SplineMotion" and "CyclicSplineMotion". Main thread only.

#include <vector>

#include "battle/weapons/core/wired_argument_event.h"
#include "battle/weapons/motion/abstract_motion.h"
#include "foundation/effects/smooth_translation_helper.h"

namespace quillmoor::terrain {
class IMotionResolver;
}

namespace quillmoor::weapons {

using EngineEventFloat = WiredArgumentEvent<float>;

class SplineMotion : public AbstractMotion, public IExternalSettingsReceiver, public IBonusApplier<IWeaponBonus> {
 public:
  static void Describe(engine::ComponentType<SplineMotion>& type);

  // Nothing remote; restores the authored distance for the bonus.
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void ApplyBonus(const IWeaponBonus& bonus) override;
  void Initialize(const WeaponComponentData& data) override;

  float InitialSpeed() const override { return 0.0f; }
  bool IsRequireAiming() const override { return false; }
  weapons::TrajectoryViewType TrajectoryViewType() const override { return TrajectoryViewType::Side; }
  void Launch(engine::Vector2 direction) override;
  void QueueVelocityChange(engine::Vector2 /*newVelocity*/) override {}
  void CorrectTranslation(engine::Vector2 /*newTranslation*/) override {}
  engine::Vector3 PredictTrajectoryAtTime(float time, engine::Vector2 aimVector,
                                          engine::Vector2 additionalForce) const override;
  // Along the ground toward the target; succeeds when the crawl reaches it.
  bool TryGetAimVector(const ITeamMember& shooter, engine::Vector2 tankNormal, engine::Vector2 startPosition,
                       engine::Vector2 targetPosition, terrain::TerrainSpline& terrainSpline,
                       std::optional<float> minAngleOverride, engine::Vector2 additionalForce,
                       engine::Vector2& aimVector, float& trajectoryLength) override;

  float SplinePosition() const noexcept { return spline_position_; }
  float CurrentDistance() const noexcept { return current_distance_; }
  float DirectionalSpeed() const noexcept { return directional_speed_; }
  void SetSpeed(float speed) noexcept { speed_ = speed; }
  void SetDistance(float distance) noexcept {
    distance_ = distance;
    current_distance_ = distance;
  }
  void SetInverseDirection(bool value) noexcept { is_need_inverse_direction_ = value; }
  EngineEventContactData& OnDistanceReached() noexcept { return on_distance_reached_; }
  EngineEventFloat& OnSplineMoved() noexcept { return on_spline_moved_; }

 protected:
  void UpdateTranslationInternal(float deltaTime) override;
  void UpdatePositionInternal(float deltaTime) override;
  void UpdateRotationInternal(float deltaTime) override;

 private:
  bool is_need_inverse_direction_ = false;
  float speed_ = 0.0f;
  float distance_ = 0.0f;
  float position_y_offset_ = 0.0f;
  foundation::SmoothTranslationConfig rotation_config_;
  EngineEventContactData on_distance_reached_;
  EngineEventFloat on_spline_moved_;

  const terrain::IMotionResolver* resolver_ = nullptr;
  float current_angular_speed_ = 0.0f;
  float spline_position_ = 0.0f;
  float directional_speed_ = 0.0f;
  float current_distance_ = 0.0f;
};

class CyclicSplineMotion : public AbstractMotion, public IExternalSettingsReceiver {
 public:
  static void Describe(engine::ComponentType<CyclicSplineMotion>& type);

  void SetExternalSettings(const settings::ExternalWeaponSettings& /*settings*/) override {}
  // Throws WeaponException "No iteration distances were set" for an empty list.
  void Initialize(const WeaponComponentData& data) override;

  float InitialSpeed() const override { return 0.0f; }
  weapons::TrajectoryViewType TrajectoryViewType() const override;
  void Launch(engine::Vector2 direction) override;
  void QueueVelocityChange(engine::Vector2 /*newVelocity*/) override {}
  void CorrectTranslation(engine::Vector2 /*newTranslation*/) override {}
  engine::Vector3 PredictTrajectoryAtTime(float time, engine::Vector2 aimVector,
                                          engine::Vector2 additionalForce) const override;
  bool TryGetAimVector(const ITeamMember& shooter, engine::Vector2 tankNormal, engine::Vector2 startPosition,
                       engine::Vector2 targetPosition, terrain::TerrainSpline& terrainSpline,
                       std::optional<float> minAngleOverride, engine::Vector2 additionalForce,
                       engine::Vector2& aimVector, float& trajectoryLength) override;

  float SplinePosition() const noexcept { return spline_position_; }
  float DirectionalSpeed() const noexcept { return directional_speed_; }
  int CurrentMoveIteration() const noexcept { return current_move_iteration_; }
  void SetIterationDistances(std::vector<float> distances) { iteration_distances_ = std::move(distances); }
  void SetSpeed(float speed) noexcept { speed_ = speed; }
  engine::WiredEvent& OnMotionCompleted() noexcept { return on_motion_completed_; }
  EngineEventFloat& OnSplineMoved() noexcept { return on_spline_moved_; }

 protected:
  void UpdateTranslationInternal(float deltaTime) override;
  void UpdatePositionInternal(float deltaTime) override;
  void UpdateRotationInternal(float deltaTime) override;

 private:
  bool follow_weapon_trajectory_first_ = true;
  float speed_ = 12.0f;
  std::vector<float> iteration_distances_;
  foundation::SmoothTranslationConfig rotation_config_;
  engine::WiredEvent on_motion_completed_;
  EngineEventFloat on_spline_moved_;

  const terrain::IMotionResolver* resolver_ = nullptr;
  float current_angular_speed_ = 0.0f;
  float spline_position_ = 0.0f;
  float start_spline_position_ = 0.0f;
  float directional_speed_ = 0.0f;
  int current_move_iteration_ = 0;
};

}  // namespace quillmoor::weapons
