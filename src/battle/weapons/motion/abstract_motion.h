#pragma once
// The base of every projectile motion: a weapon component that integrates its own velocity in the
// physics step, driven by its weapon's components holder. The four public update calls are gates:
// velocity and rotation run only while the motion is active and awake, translation and position
// also need translation enabled. Deinitialize sends the motion to sleep and restores its authored
// activity, so a pooled weapon starts every use alike.
//
// Template fields of every motion: "isActive" (true), "enableTranslation" (true).
// Wired operations: "Sleep", "ResetRotation", "SetIsActive" (bool), "SetEnableTranslation" (bool).
// Main thread only.

#include "battle/weapons/core/motion_interface.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::settings {
class ExternalWeaponSettings;
}

namespace quillmoor::weapons {

class IWeaponBonus;

class AbstractMotion : public engine::Component,
                       public IMotion,
                       public IInitializable,
                       public IActivatable,
                       public ITrajectoryPredictable,
                       public IDeinitializable {
 public:
  // IMotion
  engine::Vector2 Velocity() const override { return velocity_; }
  engine::Vector2 Gravity() const override { return gravity_; }
  virtual void SetGravity(engine::Vector2 gravity) { gravity_ = gravity; }
  engine::Vector2 Translation() const override { return translation_; }
  virtual void SetTranslation(engine::Vector2 translation) { translation_ = translation; }
  // atan2 of the velocity, in degrees.
  float VelocityAngle() const override;
  bool IsRequireAiming() const override { return true; }
  // What a copy of this motion would predict once given `settings` and `bonus`, as a spawned shot's
  // copy gets them; templates never get them. Null: the prediction does not depend on them.
  virtual std::shared_ptr<const ITrajectoryPredictable> PreviewWith(const settings::ExternalWeaponSettings& settings,
                                                                    const IWeaponBonus& bonus) const {
    (void)settings;
    (void)bonus;
    return nullptr;
  }
  engine::WiredEvent& OnSleep() override { return on_sleep_; }
  void QueueVelocityChange(engine::Vector2 newVelocity) override { velocity_ = newVelocity; }
  void CorrectTranslation(engine::Vector2 newTranslation) override { translation_ = newTranslation; }
  // targetVelocity × the fixed step: motions and their callers run inside the physics step.
  engine::Vector2 CalculateTranslation(engine::Vector2 targetVelocity) override;
  // When awake: falls asleep, stops and raises the sleep event.
  void Sleep() override;

  void UpdateVelocity(float deltaTime) final;
  void UpdateTranslation(float deltaTime) final;
  void UpdatePosition(float deltaTime) final;
  void UpdateRotation(float deltaTime) final;
  // World rotation back to none.
  void ResetRotation() override;

  // IInitializable / IDeinitializable
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;

  // IActivatable
  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override { is_active_ = value; }

  bool IsSleeping() const noexcept { return is_sleeping_; }
  bool EnableTranslation() const noexcept { return enable_translation_; }
  void SetEnableTranslation(bool value) { enable_translation_ = value; }
  // The transform the motion moves (its own, taken at Initialize).
  engine::Transform* CurrentTransform() const noexcept { return current_transform_; }

 protected:
  AbstractMotion() = default;

  // The fields and operations every motion type registers.
  template <class T>
  static void DescribeMotion(engine::ComponentType<T>& type) {
    type.Field("isActive", &AbstractMotion::authored_is_active_)
        .Field("enableTranslation", &AbstractMotion::enable_translation_)
        .Field("onSleep", &AbstractMotion::on_sleep_)
        .Operation("Sleep", &AbstractMotion::Sleep)
        .Operation("ResetRotation", &AbstractMotion::ResetRotation)
        .Operation("SetIsActive", &AbstractMotion::SetIsActive)
        .Operation("SetEnableTranslation", &AbstractMotion::SetEnableTranslation);
  }

  virtual void UpdateVelocityInternal(float /*deltaTime*/) {}
  // Translation = Velocity() × dt.
  virtual void UpdateTranslationInternal(float deltaTime);
  // The transform moves by Translation in world space.
  virtual void UpdatePositionInternal(float deltaTime);
  virtual void UpdateRotationInternal(float /*deltaTime*/) {}

  // Awake again (Launch).
  void WakeUp() noexcept { is_sleeping_ = false; }
  // The rotation whose forward is the world forward axis and whose up is `up`: about z, so
  // that the object's y axis points along `up`. Nothing for a zero vector.
  void RotateUpAlong(engine::Vector2 up);

  engine::Vector2 velocity_;
  engine::Vector2 translation_;
  engine::Vector2 gravity_;
  engine::Transform* current_transform_ = nullptr;
  engine::WiredEvent on_sleep_;

 private:
  bool authored_is_active_ = true;
  bool is_active_ = true;
  bool enable_translation_ = true;
  bool is_sleeping_ = false;
};

}  // namespace quillmoor::weapons
