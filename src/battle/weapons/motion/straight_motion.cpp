/*
 * Flies a weapon in a straight line at constant speed and answers previews and aiming through
 * StraightTrajectory. Settings supply the speed and maximum distance, the bonus then lengthens
 * that distance, and Launch turns the aim into a velocity. Prediction and aiming depend on the
 * distance alone, not on the speed.
 */
#include "battle/weapons/motion/straight_motion.h"

#include "battle/weapons/core/weapon_bonus.h"
#include "battle/weapons/motion/fixed_preview.h"
#include "battle/weapons/motion/motion_settings.h"
#include "battle/weapons/motion/straight_trajectory.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {

void StraightMotion::Describe(engine::ComponentType<StraightMotion>& type) {
  DescribeMotion(type);
  type.Field("enableVelocityRotation", &StraightMotion::enable_velocity_rotation_);
}

void StraightMotion::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  // Stored before SetSpeed, which hands this id to the speed check. A refused speed throws there
  // and leaves max_distance_ as it was.
  settings_id_ = settings.IdField().value_or("");
  SetSpeed(settings.Speed());
  max_distance_ = settings.ActivationDistance();
}

void StraightMotion::ApplyBonus(const IWeaponBonus& bonus) {
  // Grows the stored value in place, so SetExternalSettings must reset it before each bonus: 100
  // with a multiplier of 0.5 becomes 150, and a second call would make it 225.
  max_distance_ += max_distance_ * bonus.ShotDistanceRangeBonusMultiplier();
}

void StraightMotion::SetSpeed(float speed) {
  speed_ = motion_settings::RequirePositiveSpeed(speed, "Speed", settings_id_);
}

void StraightMotion::Launch(engine::Vector2 direction) {
  WakeUp();
  const float length = direction.Magnitude();
  // A zero direction has no unit vector, so it yields zero velocity instead of a division by zero.
  velocity_ = length > 0.0f ? direction / length * speed_ : engine::Vector2{};
  if (enable_velocity_rotation_) RotateUpAlong(velocity_);
}

std::shared_ptr<const ITrajectoryPredictable> StraightMotion::PreviewWith(const settings::ExternalWeaponSettings& settings,
                                                                             const IWeaponBonus& bonus) const {
  const float distance = settings.ActivationDistance();
  const float reach = distance + distance * bonus.ShotDistanceRangeBonusMultiplier();
  // Captures the computed reach by value, so the preview does not depend on this motion's later
  // state, and max_distance_ stays untouched.
  return MakeFixedPreview([reach](float time, engine::Vector2 aim, engine::Vector2) {
    return StraightTrajectory::PredictTrajectoryAtTime(time, aim, reach);
  });
}

engine::Vector3 StraightMotion::PredictTrajectoryAtTime(float time, engine::Vector2 aimVector,
                                                        engine::Vector2 /*additionalForce*/) const {
  // The maximum distance goes in as the speed, which makes time a fraction of the range: with 80
  // and a unit aim, 0.5 gives a point 40 away and 1 the full 80.
  return StraightTrajectory::PredictTrajectoryAtTime(time, aimVector, max_distance_);
}

bool StraightMotion::TryGetAimVector(const ITeamMember& shooter, engine::Vector2 tankNormal,
                                     engine::Vector2 startPosition, engine::Vector2 targetPosition,
                                     terrain::TerrainSpline& /*terrainSpline*/,
                                     std::optional<float> /*minAngleOverride*/, engine::Vector2 /*additionalForce*/,
                                     engine::Vector2& aimVector, float& trajectoryLength) {
  return StraightTrajectory::TryGetAimVector(&shooter, tankNormal, max_distance_, startPosition, targetPosition,
                                             aimVector, trajectoryLength);
}

}  // namespace quillmoor::weapons
