#pragma once
// An arc that weaves sideways: the arc's velocity (launch at "maxSpeed" with the distance bonus,
// pulled by the remote "Gravity" and the wind) plus a sine velocity perpendicular to it, of
// amplitude "sineAmplitude", scaled per axis by "sineAxisMultiplier", its phase advancing with
// time × "sineTimeMultiplier" from a random start at every launch. Previews and aims as the
// plain arc (no weave).
//
// Template type "SinMotion"; fields of every motion plus "maxSpeed" (150), "sineAxisMultiplier"
// ([0.5, 1]), "sineAmplitude" (50), "sineTimeMultiplier" (5), "enableVelocityRotation" (true).
// Main thread only.

#include <string>

#include "battle/weapons/core/weapon_bonus.h"
#include "battle/weapons/motion/abstract_motion.h"

namespace quillmoor::level {
class WindPowerCalculator;
}

namespace quillmoor::weapons {

class SinMotion : public AbstractMotion, public IExternalSettingsReceiver, public IBonusApplier<IWeaponBonus> {
 public:
  static void Describe(engine::ComponentType<SinMotion>& type);

  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void ApplyBonus(const IWeaponBonus& bonus) override;
  void Initialize(const WeaponComponentData& data) override;

  engine::Vector2 Velocity() const override { return result_velocity_; }
  float InitialSpeed() const override { return current_speed_; }
  weapons::TrajectoryViewType TrajectoryViewType() const override { return TrajectoryViewType::Dotty; }
  void Launch(engine::Vector2 direction) override;
  void QueueVelocityChange(engine::Vector2 newVelocity) override { arc_velocity_ = newVelocity; }
  void Sleep() override;
  std::shared_ptr<const ITrajectoryPredictable> PreviewWith(const settings::ExternalWeaponSettings& settings,
                                                            const IWeaponBonus& bonus) const override;
  engine::Vector3 PredictTrajectoryAtTime(float time, engine::Vector2 aimVector,
                                          engine::Vector2 additionalForce) const override;
  bool TryGetAimVector(const ITeamMember& shooter, engine::Vector2 tankNormal, engine::Vector2 startPosition,
                       engine::Vector2 targetPosition, terrain::TerrainSpline& terrainSpline,
                       std::optional<float> minAngleOverride, engine::Vector2 additionalForce,
                       engine::Vector2& aimVector, float& trajectoryLength) override;

  engine::Vector2 ArcVelocity() const noexcept { return arc_velocity_; }
  engine::Vector2 SineVelocity() const noexcept { return sine_velocity_; }
  float SineSeed() const noexcept { return sine_seed_; }
  void SetSineSeed(float seed) noexcept { sine_seed_ = seed; }

 protected:
  void UpdateVelocityInternal(float deltaTime) override;
  void UpdateRotationInternal(float deltaTime) override;

 private:
  void UpdateSineVelocity();

  float max_speed_ = 150.0f;
  engine::Vector2 sine_axis_multiplier_{0.5f, 1.0f};
  float sine_amplitude_ = 50.0f;
  float sine_time_multiplier_ = 5.0f;
  bool enable_velocity_rotation_ = true;

  engine::Vector2 arc_velocity_;
  engine::Vector2 sine_velocity_;
  engine::Vector2 result_velocity_;
  float current_sine_ = 0.0f;
  float current_speed_ = 150.0f;
  float sine_seed_ = 0.0f;
  const level::WindPowerCalculator* wind_ = nullptr;
};

}  // namespace quillmoor::weapons
