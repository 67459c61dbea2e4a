#pragma once
// The constant-velocity motion: launched along the aim direction at Speed and never bent; it keeps
// its launch rotation. Remote settings: "Speed" and "ActivationDistance" (the maximum distance,
// grown by the shot's distance bonus). A Speed that is not a positive finite number is refused
// with a WeaponException: flight times divide by it.
//
// Template type "StraightMotion"; fields as every motion plus "enableVelocityRotation" (true).
// Main thread only.

#include <optional>
#include <string>

#include "battle/weapons/core/weapon_bonus.h"
#include "battle/weapons/motion/abstract_motion.h"

namespace quillmoor::settings {
class ExternalWeaponSettings;
}

namespace quillmoor::weapons {

class StraightMotion : public AbstractMotion, public IExternalSettingsReceiver, public IBonusApplier<IWeaponBonus> {
 public:
  static void Describe(engine::ComponentType<StraightMotion>& type);

  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void ApplyBonus(const IWeaponBonus& bonus) override;

  float InitialSpeed() const override { return speed_; }
  weapons::TrajectoryViewType TrajectoryViewType() const override { return TrajectoryViewType::Linear; }
  // velocity = unit(direction) × Speed; turns up along it when enabled.
  void Launch(engine::Vector2 direction) override;
  // aim × (MaxDistance × time); the additional force plays no part.
  std::shared_ptr<const ITrajectoryPredictable> PreviewWith(const settings::ExternalWeaponSettings& settings,
                                                            const IWeaponBonus& bonus) const override;
  engine::Vector3 PredictTrajectoryAtTime(float time, engine::Vector2 aimVector,
                                          engine::Vector2 additionalForce) const override;
  bool TryGetAimVector(const ITeamMember& shooter, engine::Vector2 tankNormal, engine::Vector2 startPosition,
                       engine::Vector2 targetPosition, terrain::TerrainSpline& terrainSpline,
                       std::optional<float> minAngleOverride, engine::Vector2 additionalForce,
                       engine::Vector2& aimVector, float& trajectoryLength) override;

  float Speed() const noexcept { return speed_; }
  // Validated as the remote value is.
  void SetSpeed(float speed);
  float MaxDistance() const noexcept { return max_distance_; }
  void SetMaxDistance(float maxDistance) noexcept { max_distance_ = maxDistance; }
  bool EnableVelocityRotation() const noexcept { return enable_velocity_rotation_; }
  void SetEnableVelocityRotation(bool value) noexcept { enable_velocity_rotation_ = value; }

 private:
  bool enable_velocity_rotation_ = true;
  float speed_ = 0.0f;
  float max_distance_ = 0.0f;
  std::string settings_id_;
};

}  // namespace quillmoor::weapons
