#pragma once
// The ballistic motion: launched at aim vector × MaxSpeed, pulled each fixed step by gravity and,
// while the battle has wind, by the wind. Remote settings: "Gravity" (world up × the value, so a
// negative value pulls down) and "MaxSpeed" (the launch speed at aim length 1, grown by the shot's
// distance bonus). A MaxSpeed that is not a positive finite number is refused with a
// WeaponException: aim solving and previews divide by it.
//
// Template type "ArcMotion"; fields as every motion plus "enableVelocityRotation" (true) and the
// wired event "onLaunch". Main thread only.

#include <optional>
#include <string>

#include "battle/weapons/core/weapon_bonus.h"
#include "battle/weapons/motion/abstract_motion.h"

namespace quillmoor::level {
class WindPowerCalculator;
}
namespace quillmoor::settings {
class ExternalWeaponSettings;
}

namespace quillmoor::weapons {

class ArcMotion : public AbstractMotion, public IExternalSettingsReceiver, public IBonusApplier<IWeaponBonus> {
 public:
  static void Describe(engine::ComponentType<ArcMotion>& type);

  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void ApplyBonus(const IWeaponBonus& bonus) override;
  void Initialize(const WeaponComponentData& data) override;

  float InitialSpeed() const override { return max_speed_; }
  weapons::TrajectoryViewType TrajectoryViewType() const override { return TrajectoryViewType::Dotty; }
  // velocity = direction × MaxSpeed; turns up along it when enabled; raises onLaunch.
  void Launch(engine::Vector2 direction) override;
  std::shared_ptr<const ITrajectoryPredictable> PreviewWith(const settings::ExternalWeaponSettings& settings,
                                                            const IWeaponBonus& bonus) const override;
  engine::Vector3 PredictTrajectoryAtTime(float time, engine::Vector2 aimVector,
                                          engine::Vector2 additionalForce) const override;
  bool TryGetAimVector(const ITeamMember& shooter, engine::Vector2 tankNormal, engine::Vector2 startPosition,
                       engine::Vector2 targetPosition, terrain::TerrainSpline& terrainSpline,
                       std::optional<float> minAngleOverride, engine::Vector2 additionalForce,
                       engine::Vector2& aimVector, float& trajectoryLength) override;

  float MaxSpeed() const noexcept { return max_speed_; }
  // Validated as the remote value is.
  void SetMaxSpeed(float maxSpeed);
  bool EnableVelocityRotation() const noexcept { return enable_velocity_rotation_; }
  void SetEnableVelocityRotation(bool value) noexcept { enable_velocity_rotation_ = value; }
  engine::WiredEvent& OnLaunch() noexcept { return on_launch_; }
  // (wind power, 0) while the battle has wind, else zero (also before Initialize).
  engine::Vector2 WindVector() const;

 protected:
  template <class T>
  static void DescribeArc(engine::ComponentType<T>& type) {
    DescribeMotion(type);
    type.Field("enableVelocityRotation", &ArcMotion::enable_velocity_rotation_)
        .Field("onLaunch", &ArcMotion::on_launch_);
  }

  // velocity += (Gravity + wind) × dt.
  void UpdateVelocityInternal(float deltaTime) override;
  // Up along the velocity, when velocity rotation and translation are on.
  void UpdateRotationInternal(float deltaTime) override;

  bool enable_velocity_rotation_ = true;
  engine::WiredEvent on_launch_;
  float max_speed_ = 0.0f;
  const level::WindPowerCalculator* wind_ = nullptr;
  // The remote settings id, for messages.
  std::string settings_id_;
};

}  // namespace quillmoor::weapons
