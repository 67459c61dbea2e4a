#pragma once
// Weapon components that move, turn or scale things: the weapon's own parts, its shooter, or the
// vehicles it catches. Main thread only.
//
// Template types and fields:
//   "MuzzleRotator": "muzzle", "hull" (transforms), "hasFlippingHull", "tracking",
//     "rotationDuration" (s), "rotationSpeed" (0.75), "isActive" (true); operation "SetTarget"
//     (a contact whose payload names the collider to face). Tracking, it turns a little every
//     physics step (by 1 − (1 − rotationSpeed)^dt of the way); else one in-out-back tween.
//   "TankTow": "activeMotion" (the weapon's motion), "isActive" (true): the shooting vehicle is
//     dragged along where the motion goes, its movement lock lifted, its motor sound on.
//   "TankMover": operations "MoveTanks" / "StopTanks" (the reporters a trigger raised): forced
//     moves of those vehicles towards this object.
//   "ContactDataAimer": "motion"; operation "SetVelocityTowards" (a contact): same speed, new
//     direction towards the payload's collider or position.
//   "ShooterMover": the shooter stands where this object is, every physics step.
//   "ShooterKiller": operation "KillShooter".
//   "TransformRotator": "targetTransform" (own by default), "rotationAngle" (degrees per second),
//     "isActive" (true): spins clockwise for a shot fired right, counter-clockwise for one fired
//     left.
//   "SpriteVisuals": "spriteRenderer"; "SetIsActive" shows or hides it; shown again at the end.
//   "ObjectScaler": "startScale", "endScale", "scaleDuration", "scaleEasing" (an ease number),
//     "activateOnInit" (true); operation "StartScaling".

#include <memory>

#include "battle/weapons/combat/circle_enter_exit_trigger.h"
#include "battle/weapons/core/motion_interface.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"
#include "engine/tween/ease.h"

namespace quillmoor::weapons {

// What a tow asks of the shooting vehicle (the vehicle controller carries it).
class ITowableShooter {
 public:
  virtual ~ITowableShooter() = default;
  virtual void StartMovementSound() = 0;
  virtual void StopMovementSound() = 0;
  virtual void RemoveMovementBlock() = 0;
};

// A vehicle's ground motion that a tow can drag (the vehicle motion controller carries it).
class ITowableMotion {
 public:
  virtual ~ITowableMotion() = default;
  virtual void SetIsTowed(bool towed) = 0;
};

// A vehicle that a weapon can drive somewhere whatever its fuel and locks say.
class IForcedMoveReceiver {
 public:
  virtual ~IForcedMoveReceiver() = default;
  virtual void StartForcedMove(engine::Handle<engine::Transform> destination) = 0;
  virtual void FinishForcedMove() = 0;
};

// The rotation about the depth axis whose up points from `from` to `to` (degrees).
float FacingAngle(engine::Vector2 from, engine::Vector2 to);

class MuzzleRotator : public engine::Component, public IInitializable, public IDeinitializable, public IActivatable {
 public:
  static void Describe(engine::ComponentType<MuzzleRotator>& type);

  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override;

  void SetTarget(const ContactData& contactData);
  // One tracking step (the updater's physics step calls it).
  void StepTracking(float deltaTime);

  engine::Collider2D* Target() const { return target_.Get(); }
  void SetMuzzle(const std::shared_ptr<engine::Transform>& muzzle) { muzzle_ = muzzle; }
  void SetHull(const std::shared_ptr<engine::Transform>& hull, bool flipping) {
    hull_ = hull;
    has_flipping_hull_ = flipping;
  }
  void SetTracking(bool tracking, float rotationSpeed) {
    tracking_ = tracking;
    rotation_speed_ = rotationSpeed;
  }
  void SetRotationDuration(float seconds) noexcept { rotation_duration_ = seconds; }

 private:
  class StepListener;
  void Register();
  void Unregister();
  void FlipHull(engine::Vector2 muzzle, engine::Vector2 target);

  engine::Handle<engine::Transform> muzzle_;
  bool has_flipping_hull_ = false;
  engine::Handle<engine::Transform> hull_;
  bool tracking_ = false;
  float rotation_duration_ = 0.5f;
  float rotation_speed_ = 0.75f;
  bool is_active_ = true;
  bool authored_active_ = true;
  engine::Handle<engine::Collider2D> target_;
  foundation::IUpdaterService* updater_ = nullptr;
  std::shared_ptr<StepListener> listener_;
};

class TankTow : public engine::Component, public IInitializable, public IDeinitializable, public IActivatable {
 public:
  static void Describe(engine::ComponentType<TankTow>& type);

  // Throws WeaponException "No tank for tow" without a shooter and "Wrong controller type at
  // TankTow" when the shooter's motion cannot be towed.
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override;
  void StepTow();

  void SetActiveMotion(const std::shared_ptr<engine::Component>& motion) { active_motion_ = motion; }

 private:
  class StepListener;

  engine::Handle<engine::Component> active_motion_;
  bool is_active_ = true;
  IShooter* shooter_ = nullptr;
  ITowableShooter* vehicle_ = nullptr;
  ITowableMotion* motion_controller_ = nullptr;
  foundation::IUpdaterService* updater_ = nullptr;
  std::shared_ptr<StepListener> listener_;
};

class TankMover : public engine::Component {
 public:
  static void Describe(engine::ComponentType<TankMover>&) {}
  void MoveTanks(const TriggerReporters& reporters);
  void StopTanks(const TriggerReporters& reporters);
};

class ContactDataAimer : public engine::Component {
 public:
  static void Describe(engine::ComponentType<ContactDataAimer>& type);
  // Throws WeaponException "Can't process passed payload: <type>" for a payload that names no point.
  void SetVelocityTowards(const ContactData& contactData);
  void SetMotion(const std::shared_ptr<engine::Component>& motion) { motion_ = motion; }

 private:
  engine::Handle<engine::Component> motion_;
};

class ShooterMover : public engine::Component, public IInitializable, public IDeinitializable, public IFixedUpdatable {
 public:
  static void Describe(engine::ComponentType<ShooterMover>&) {}
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override { shooter_transform_ = nullptr; }
  void CustomFixedUpdate(float fixedDeltaTime) override;

 private:
  engine::Handle<engine::Transform> shooter_transform_;
};

class ShooterKiller : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<ShooterKiller>& type);
  void Initialize(const WeaponComponentData& data) override { shot_data_ = data.ShotData; }
  void Deinitialize() override { shot_data_.reset(); }
  void KillShooter();

 private:
  ShotDataPtr shot_data_;
};

class TransformRotator : public engine::Component,
                         public IInitializable,
                         public IFixedUpdatable,
                         public IActivatable,
                         public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<TransformRotator>& type);
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override { is_active_ = authored_active_; }
  void CustomFixedUpdate(float fixedDeltaTime) override;
  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override { is_active_ = value; }
  void SetRotationAngle(float degreesPerSecond) noexcept { rotation_angle_ = degreesPerSecond; }
  // −1 about the depth axis (clockwise) or +1.
  float RotateDirection() const noexcept { return rotate_z_; }

 private:
  engine::Handle<engine::Transform> target_transform_;
  float rotation_angle_ = 0.0f;
  bool is_active_ = true;
  bool authored_active_ = true;
  float rotate_z_ = 1.0f;
};

class SpriteVisuals : public engine::Component, public IActivatable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<SpriteVisuals>& type);
  bool IsActive() const override;
  void SetIsActive(bool value) override;
  void Deinitialize() override { SetIsActive(true); }
  void SetSpriteRenderer(const std::shared_ptr<engine::SpriteRenderer>& renderer) { sprite_renderer_ = renderer; }

 private:
  engine::Handle<engine::SpriteRenderer> sprite_renderer_;
};

class ObjectScaler : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<ObjectScaler>& type);
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  void StartScaling();
  void SetScales(engine::Vector3 start, engine::Vector3 end, float duration) {
    start_scale_ = start;
    end_scale_ = end;
    scale_duration_ = duration;
  }

 private:
  engine::Vector3 start_scale_ = engine::Vector3::One();
  engine::Vector3 end_scale_ = engine::Vector3::One();
  float scale_duration_ = 0.0f;
  engine::Ease scale_easing_ = engine::Ease::Linear;
  bool activate_on_init_ = true;
};

}  // namespace quillmoor::weapons
