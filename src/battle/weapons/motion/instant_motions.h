#pragma once
// Motions that do not fly.
//
// FollowTransformMotion sticks to the collider of the current iteration's payload (a sticky
// charge): its position is the target's each step, and its velocity the target's movement.
// TeleportMotion appears at once at the contact set by "SetContactTarget" and stays there;
// DummyMotion stays where it was made. The two instant motions switch translation off at
// Initialize and raise "onPreLaunch" and "onLaunch" around their launch.
//
// Template types "FollowTransformMotion", "TeleportMotion", "DummyMotion". Main thread only.

#include "battle/weapons/core/wired_argument_event.h"
#include "battle/weapons/motion/abstract_motion.h"

namespace quillmoor::weapons {

class FollowTransformMotion : public AbstractMotion, public IExternalSettingsReceiver {
 public:
  static void Describe(engine::ComponentType<FollowTransformMotion>& type);

  // "MaxSpeed".
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;

  float InitialSpeed() const override { return max_speed_; }
  weapons::TrajectoryViewType TrajectoryViewType() const override;
  void Launch(engine::Vector2 direction) override;
  void QueueVelocityChange(engine::Vector2 newVelocity) override;
  void CorrectTranslation(engine::Vector2 newTranslation) override;
  engine::Vector3 PredictTrajectoryAtTime(float time, engine::Vector2 aimVector,
                                          engine::Vector2 additionalForce) const override;
  bool TryGetAimVector(const ITeamMember& shooter, engine::Vector2 tankNormal, engine::Vector2 startPosition,
                       engine::Vector2 targetPosition, terrain::TerrainSpline& terrainSpline,
                       std::optional<float> minAngleOverride, engine::Vector2 additionalForce,
                       engine::Vector2& aimVector, float& trajectoryLength) override;

  engine::Transform* TargetTransform() const;

 protected:
  void UpdateVelocityInternal(float deltaTime) override;
  void UpdatePositionInternal(float deltaTime) override;

 private:
  engine::Handle<engine::GameObject> target_;
  engine::Vector3 last_target_position_;
  float max_speed_ = 0.0f;
};

class InstantHitMotion : public AbstractMotion {
 public:
  float InitialSpeed() const override { return 0.0f; }
  engine::Vector2 Velocity() const override { return {}; }
  float VelocityAngle() const override { return 0.0f; }
  weapons::TrajectoryViewType TrajectoryViewType() const override { return TrajectoryViewType::Linear; }
  void QueueVelocityChange(engine::Vector2 /*newVelocity*/) override {}
  void CorrectTranslation(engine::Vector2 /*newTranslation*/) override {}
  engine::Vector2 CalculateTranslation(engine::Vector2 targetVelocity) override;
  engine::Vector3 PredictTrajectoryAtTime(float, engine::Vector2, engine::Vector2) const override { return {}; }
  void Initialize(const WeaponComponentData& data) override;
  void Launch(engine::Vector2 direction) override;

  engine::WiredEvent& OnPreLaunch() noexcept { return on_pre_launch_; }
  engine::WiredEvent& OnLaunch() noexcept { return on_launch_; }

 protected:
  template <class T>
  static void DescribeInstant(engine::ComponentType<T>& type) {
    DescribeMotion(type);
    type.Field("onPreLaunch", &InstantHitMotion::on_pre_launch_).Field("onLaunch", &InstantHitMotion::on_launch_);
  }
  void UpdateTranslationInternal(float deltaTime) override;
  void UpdatePositionInternal(float deltaTime) override;
  // Between the two launch events.
  virtual void Place() {}

 private:
  engine::WiredEvent on_pre_launch_;
  engine::WiredEvent on_launch_;
};

class TeleportMotion final : public InstantHitMotion {
 public:
  static void Describe(engine::ComponentType<TeleportMotion>& type);
  // The target is the own position until SetContactTarget (wired, taking a contact) moves it.
  void Initialize(const WeaponComponentData& data) override;
  // The tank normal turned onto the target's direction; length 0; always succeeds.
  bool TryGetAimVector(const ITeamMember& shooter, engine::Vector2 tankNormal, engine::Vector2 startPosition,
                       engine::Vector2 targetPosition, terrain::TerrainSpline& terrainSpline,
                       std::optional<float> minAngleOverride, engine::Vector2 additionalForce,
                       engine::Vector2& aimVector, float& trajectoryLength) override;
  void SetContactTarget(const ContactData& contactData);
  engine::Vector3 TargetSpawnPosition() const noexcept { return target_spawn_position_; }

 protected:
  void Place() override;

 private:
  engine::Vector3 target_spawn_position_;
};

class DummyMotion final : public InstantHitMotion {
 public:
  static void Describe(engine::ComponentType<DummyMotion>& type);
  bool TryGetAimVector(const ITeamMember& shooter, engine::Vector2 tankNormal, engine::Vector2 startPosition,
                       engine::Vector2 targetPosition, terrain::TerrainSpline& terrainSpline,
                       std::optional<float> minAngleOverride, engine::Vector2 additionalForce,
                       engine::Vector2& aimVector, float& trajectoryLength) override;
};

}  // namespace quillmoor::weapons
