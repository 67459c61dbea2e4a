/*
 * Flies an arc with a sine wave laid across it. The arc velocity gathers gravity and wind, the
 * wave is worked out afresh from the arc's direction and a running phase, and their sum is the
 * resulting velocity. Settings come first, then the bonus, then Launch, since each builds on the
 * speed left by the one before. Aiming and prediction use the plain arc without the wave.
 */
#include "battle/weapons/motion/sin_motion.h"

#include <cmath>
#include <numbers>

#include "battle/level/wind_power_calculator.h"
#include "battle/weapons/core/weapon_bonus.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/motion/arc_trajectory.h"
#include "battle/weapons/motion/fixed_preview.h"
#include "engine/core/random.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {

void SinMotion::Describe(engine::ComponentType<SinMotion>& type) {
  DescribeMotion(type);
  type.Field("maxSpeed", &SinMotion::max_speed_, engine::kNonNegative)
      .Field("sineAxisMultiplier", &SinMotion::sine_axis_multiplier_)
      .Field("sineAmplitude", &SinMotion::sine_amplitude_)
      .Field("sineTimeMultiplier", &SinMotion::sine_time_multiplier_)
      .Field("enableVelocityRotation", &SinMotion::enable_velocity_rotation_);
}

void SinMotion::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  gravity_ = engine::Vector2{0.0f, 1.0f} * settings.Gravity();
  // Puts the speed back to its base value, so a bonus applied earlier is lost and ApplyBonus has
  // to come afterwards.
  current_speed_ = max_speed_;
}

void SinMotion::ApplyBonus(const IWeaponBonus& bonus) {
  // Starts from the base speed, so applying a bonus twice does not add up: base 20 with a
  // multiplier of 0.25 gives 25 each time.
  current_speed_ = max_speed_ + max_speed_ * bonus.ShotDistanceRangeBonusMultiplier();
}

void SinMotion::Initialize(const WeaponComponentData& data) {
  AbstractMotion::Initialize(data);
  wind_ = data.WindPowerCalculator;
}

void SinMotion::Launch(engine::Vector2 direction) {
  arc_velocity_ = direction * current_speed_;
  // A random phase lets shots with the same aim weave differently. It must be set before the wave
  // is first computed.
  sine_seed_ = engine::Random::Range(-std::numbers::pi_v<float>, std::numbers::pi_v<float>);
  UpdateSineVelocity();
  result_velocity_ = arc_velocity_ + sine_velocity_;
  WakeUp();
  if (enable_velocity_rotation_) RotateUpAlong(result_velocity_);
}

void SinMotion::Sleep() {
  // Read before the base call puts the motion to sleep; the resulting velocity is cleared only on
  // the change from awake to asleep.
  const bool wasAwake = !IsSleeping();
  AbstractMotion::Sleep();
  if (wasAwake) result_velocity_ = {};
}

void SinMotion::UpdateSineVelocity() {
  current_sine_ = std::sin(sine_seed_ * sine_time_multiplier_) * sine_amplitude_;
  const float length = arc_velocity_.Magnitude();
  const engine::Vector2 n = length > 1e-12f ? arc_velocity_ / length : engine::Vector2{};
  // The arc's direction turned a quarter left, scaled per axis: flying along (1, 0) with
  // multipliers (1, 1) and a sine of 0.5 gives (0, 0.5). Unequal multipliers tilt the wave away
  // from the perpendicular.
  sine_velocity_ = {-n.y * sine_axis_multiplier_.x * current_sine_, n.x * sine_axis_multiplier_.y * current_sine_};
}

void SinMotion::UpdateVelocityInternal(float deltaTime) {
  const engine::Vector2 wind = wind_ != nullptr ? wind_->GetWindPowerVector() : engine::Vector2{};
  // Forces act on the arc velocity alone. Adding them to the sum would let the wave of each step
  // pile up in the course.
  arc_velocity_ += (gravity_ + wind) * deltaTime;
  sine_seed_ += deltaTime;
  if (sine_seed_ >= std::numbers::pi_v<float>) sine_seed_ -= 2.0f * std::numbers::pi_v<float>;
  UpdateSineVelocity();
  result_velocity_ = arc_velocity_ + sine_velocity_;
}

void SinMotion::UpdateRotationInternal(float /*deltaTime*/) {
  if (enable_velocity_rotation_) RotateUpAlong(result_velocity_);
}

std::shared_ptr<const ITrajectoryPredictable> SinMotion::PreviewWith(const settings::ExternalWeaponSettings& settings,
                                                                        const IWeaponBonus& bonus) const {
  // Derived from the arguments and not from current_speed_, so a preview needs no prior settings
  // or bonus call and changes nothing here. The lambda copies both values and does not refer back
  // to the motion.
  const float speed = max_speed_ + max_speed_ * bonus.ShotDistanceRangeBonusMultiplier();
  const engine::Vector2 gravity = engine::Vector2{0.0f, 1.0f} * settings.Gravity();
  return MakeFixedPreview([speed, gravity](float time, engine::Vector2 aim, engine::Vector2 force) {
    return ArcTrajectory::PredictTrajectoryAtTime(time, aim, speed, gravity, force);
  });
}

engine::Vector3 SinMotion::PredictTrajectoryAtTime(float time, engine::Vector2 aimVector,
                                                   engine::Vector2 additionalForce) const {
  return ArcTrajectory::PredictTrajectoryAtTime(time, aimVector, current_speed_, gravity_, additionalForce);
}

bool SinMotion::TryGetAimVector(const ITeamMember& /*shooter*/, engine::Vector2 tankNormal,
                                engine::Vector2 startPosition, engine::Vector2 targetPosition,
                                terrain::TerrainSpline& terrainSpline, std::optional<float> minAngleOverride,
                                engine::Vector2 additionalForce, engine::Vector2& aimVector, float& trajectoryLength) {
  return ArcTrajectory::TryGetAimVector(terrainSpline, minAngleOverride, current_speed_, gravity_, tankNormal,
                                        startPosition, targetPosition, additionalForce, aimVector, trajectoryLength);
}

}  // namespace quillmoor::weapons
