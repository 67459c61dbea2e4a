/*
 * Flies a projectile on an arc by adding gravity and wind to its velocity at each step. The
 * settings must be applied before the bonus, which scales the speed they set, and both before
 * Launch, which turns that speed into velocity. Prediction and aiming pass gravity to
 * ArcTrajectory but not the stored wind; any further force is the caller's additionalForce.
 */
#include "battle/weapons/motion/arc_motion.h"

#include "battle/level/wind_power_calculator.h"
#include "battle/weapons/core/weapon_bonus.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/motion/arc_trajectory.h"
#include "battle/weapons/motion/fixed_preview.h"
#include "battle/weapons/motion/motion_settings.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {

void ArcMotion::Describe(engine::ComponentType<ArcMotion>& type) { DescribeArc(type); }

void ArcMotion::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  // Kept before SetMaxSpeed, which hands this id to the speed check.
  settings_id_ = settings.IdField().value_or("");
  // The setting is signed along +y: -10 pulls down, 10 would push up.
  gravity_ = engine::Vector2{0.0f, 1.0f} * settings.Gravity();
  SetMaxSpeed(settings.MaxSpeed());
}

void ArcMotion::ApplyBonus(const IWeaponBonus& bonus) {
  // The remote value is set again at every use, so the bonus never accumulates.
  SetMaxSpeed(max_speed_ + max_speed_ * bonus.ShotDistanceRangeBonusMultiplier());
}

void ArcMotion::SetMaxSpeed(float maxSpeed) {
  max_speed_ = motion_settings::RequirePositiveSpeed(maxSpeed, "MaxSpeed", settings_id_);
}

void ArcMotion::Initialize(const WeaponComponentData& data) {
  AbstractMotion::Initialize(data);
  wind_ = data.WindPowerCalculator;
}

engine::Vector2 ArcMotion::WindVector() const {
  // Read anew at each velocity step, so a wind change also bends a flight under way.
  return wind_ != nullptr ? wind_->GetWindPowerVector() : engine::Vector2{};
}

void ArcMotion::Launch(engine::Vector2 direction) {
  // Deinitialize leaves the motion asleep; without waking here, the gated updates of a reused
  // weapon would do nothing.
  WakeUp();
  // The direction is not normalized, so its length scales the launch speed.
  velocity_ = direction * max_speed_;
  if (enable_velocity_rotation_) RotateUpAlong(velocity_);
  on_launch_.Invoke();
}

std::shared_ptr<const ITrajectoryPredictable> ArcMotion::PreviewWith(const settings::ExternalWeaponSettings& settings,
                                                                     const IWeaponBonus& bonus) const {
  const std::string id = settings.IdField().value_or("");
  const float speed = motion_settings::RequirePositiveSpeed(settings.MaxSpeed(), "MaxSpeed", id);
  // Must match the formula in ApplyBonus, or the preview would differ from the real shot. The
  // results are captured by value, so the preview needs neither this motion nor the settings
  // afterwards.
  const float boosted = speed + speed * bonus.ShotDistanceRangeBonusMultiplier();
  const engine::Vector2 gravity = engine::Vector2{0.0f, 1.0f} * settings.Gravity();
  return MakeFixedPreview([boosted, gravity](float time, engine::Vector2 aim, engine::Vector2 force) {
    return ArcTrajectory::PredictTrajectoryAtTime(time, aim, boosted, gravity, force);
  });
}

engine::Vector3 ArcMotion::PredictTrajectoryAtTime(float time, engine::Vector2 aimVector,
                                                   engine::Vector2 additionalForce) const {
  return ArcTrajectory::PredictTrajectoryAtTime(time, aimVector, max_speed_, gravity_, additionalForce);
}

bool ArcMotion::TryGetAimVector(const ITeamMember& /*shooter*/, engine::Vector2 tankNormal,
                                engine::Vector2 startPosition, engine::Vector2 targetPosition,
                                terrain::TerrainSpline& terrainSpline, std::optional<float> minAngleOverride,
                                engine::Vector2 additionalForce, engine::Vector2& aimVector, float& trajectoryLength) {
  return ArcTrajectory::TryGetAimVector(terrainSpline, minAngleOverride, InitialSpeed(), Gravity(), tankNormal,
                                        startPosition, targetPosition, additionalForce, aimVector, trajectoryLength);
}

// Both act as accelerations, with no mass: gravity (0, -10) and wind (2, 0) over 0.02 s change the
// velocity by (0.04, -0.2).
void ArcMotion::UpdateVelocityInternal(float deltaTime) { velocity_ += (gravity_ + WindVector()) * deltaTime; }

void ArcMotion::UpdateRotationInternal(float /*deltaTime*/) {
  // With translation off the velocity still changes, but the object keeps its angle.
  if (enable_velocity_rotation_ && EnableTranslation()) RotateUpAlong(Velocity());
}

}  // namespace quillmoor::weapons
