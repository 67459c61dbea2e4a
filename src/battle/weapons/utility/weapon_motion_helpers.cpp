/*
 * Turns muzzles, drags or drives vehicles, redirects motions, and spins, shows or scales objects
 * for a weapon. The components are independent of each other but share a pattern: Initialize picks
 * up what the shot offers, a physics step or an operation does the work, and Deinitialize lets go
 * so the object can be used again. MuzzleRotator and TankTow register their own listeners with the
 * updater, while ShooterMover and TransformRotator are stepped through their CustomFixedUpdate.
 * Tweens are tagged with the owning component's address, so a restart or teardown can kill them.
 */
#include "battle/weapons/utility/weapon_motion_helpers.h"

#include <cmath>
#include <typeinfo>

#include "battle/terrain/motion/terrain_motion.h"
#include "battle/weapons/combat/reporter_lookup.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "engine/core/format.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::weapons {
namespace {

constexpr float kRadToDeg = 57.29577951f;

// Gives the shortest signed turn, from -180 to 180 degrees. From 350 to 10 the raw difference is
// -340, which is below -180 and becomes 20, so the turn goes forward through 360 instead of almost
// all the way back.
float DeltaAngle(float from, float to) {
  // The remainder keeps the sign of the difference and lies strictly between -360 and 360, so a
  // single correction below is enough.
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return delta;
}

// A physics-step listener that forwards to its owner until detached.
template <class Owner>
class ForwardingListener : public foundation::IFixedUpdatable {
 public:
  using Step = void (*)(Owner&, float);
  ForwardingListener(Owner& owner, Step step) : owner_(&owner), step_(step) {}
  void CustomFixedUpdate(float dt) override {
    if (owner_ != nullptr) step_(*owner_, dt);
  }
  // After this a step that still arrives does nothing. That matters because the listener is shared
  // with the updater and may outlive its owner.
  void Detach() noexcept { owner_ = nullptr; }

 private:
  Owner* owner_;
  Step step_;
};

}  // namespace

float FacingAngle(engine::Vector2 from, engine::Vector2 to) {
  const engine::Vector2 d{to.x - from.x, to.y - from.y};
  if (d.x == 0.0f && d.y == 0.0f) return 0.0f;
  // atan2 measures from the right-hand axis, while a rotation of 0 points up, hence the 90 degrees
  // taken off. A target straight above gives 90 - 90 = 0, one to the right gives -90 and one to
  // the left gives 90. Coinciding points have no direction and were given 0 above.
  return std::atan2(d.y, d.x) * kRadToDeg - 90.0f;
}

// --- MuzzleRotator ---

class MuzzleRotator::StepListener final : public ForwardingListener<MuzzleRotator> {
 public:
  explicit StepListener(MuzzleRotator& owner)
      : ForwardingListener(owner, [](MuzzleRotator& rotator, float dt) { rotator.StepTracking(dt); }) {}
};

void MuzzleRotator::Describe(engine::ComponentType<MuzzleRotator>& type) {
  type.Field("muzzle", &MuzzleRotator::muzzle_)
      .Field("hasFlippingHull", &MuzzleRotator::has_flipping_hull_)
      .Field("hull", &MuzzleRotator::hull_)
      .Field("tracking", &MuzzleRotator::tracking_)
      .Field("rotationDuration", &MuzzleRotator::rotation_duration_, engine::kNonNegative)
      .Field("rotationSpeed", &MuzzleRotator::rotation_speed_, engine::ValueRange{0.0, 1.0})
      .Field("isActive", &MuzzleRotator::authored_active_)
      .Operation("SetIsActive", &MuzzleRotator::SetIsActive);
}

void MuzzleRotator::Initialize(const WeaponComponentData& data) {
  updater_ = data.Updater;
  // The authored flag is the template's value and the runtime flag is what SetIsActive changes.
  // Reloading it here and in Deinitialize keeps one use of the weapon from affecting the next.
  is_active_ = authored_active_;
  if (tracking_ && is_active_) Register();
}

void MuzzleRotator::Deinitialize() {
  engine::Tweens::Kill(static_cast<const void*>(this));
  // Must run before updater_ is cleared, since Unregister needs it to remove the listener.
  Unregister();
  target_ = nullptr;
  is_active_ = authored_active_;
  updater_ = nullptr;
}

void MuzzleRotator::SetIsActive(bool value) {
  if (value == is_active_) return;
  is_active_ = value;
  // Without tracking there is no listener to manage; the flag alone decides whether SetTarget
  // starts a tween.
  if (!tracking_) return;
  if (value)
    Register();
  else
    Unregister();
}

void MuzzleRotator::Register() {
  // The listener's presence marks the registration, so repeated calls cannot register twice.
  if (listener_ || updater_ == nullptr) return;
  listener_ = std::make_shared<StepListener>(*this);
  updater_->Register(listener_);
}

void MuzzleRotator::Unregister() {
  if (!listener_) return;
  // Detaching comes first, so the listener stops pointing at this rotator even when there is no
  // updater to remove it from.
  listener_->Detach();
  if (updater_ != nullptr) updater_->Unregister(listener_);
  listener_.reset();
}

// The target is stored even while inactive or tracking: the tracking steps read it later, and only
// the active, non-tracking case starts a tween here. A payload that names no collider leaves the
// earlier target in place.
void MuzzleRotator::SetTarget(const ContactData& contactData) {
  if (const auto* payload = dynamic_cast<const ColliderPayload*>(contactData.Payload().get())) {
    if (engine::Collider2D* collider = payload->TargetCollider())
      target_ = std::dynamic_pointer_cast<engine::Collider2D>(collider->shared_from_this());
  }
  if (!is_active_ || tracking_) return;
  engine::Transform* muzzle = muzzle_.Get();
  const engine::Collider2D* target = target_.Get();
  if (muzzle == nullptr || target == nullptr) return;
  const engine::Vector2 from = muzzle->GetPosition().XY(), to = target->GetTransform().GetPosition().XY();
  FlipHull(from, to);
  const float start = muzzle->GetRotation();
  // The end angle is built from the start plus the short turn, so it may leave the usual range.
  // From 170 towards -170 the turn is 20 and the tween runs to 190, instead of sweeping 340
  // degrees backwards.
  const float end = start + DeltaAngle(start, FacingAngle(from, to));
  // An earlier tween would keep writing the same rotation and fight the new one.
  engine::Tweens::Kill(static_cast<const void*>(this));
  // The tween captures a copy of the handle rather than this, and checks it on every update, so a
  // destroyed muzzle is simply skipped.
  engine::Handle<engine::Transform> held = muzzle_;
  engine::Tweens::Float(start, end, rotation_duration_,
                        [held](float angle) {
                          if (auto* t = held.Get()) t->SetRotation(angle);
                        })
      .SetEase(engine::Ease::InOutBack)
      .SetId(static_cast<const void*>(this));
}

void MuzzleRotator::StepTracking(float deltaTime) {
  engine::Transform* muzzle = muzzle_.Get();
  const engine::Collider2D* target = target_.Get();
  if (!is_active_ || muzzle == nullptr || target == nullptr) return;
  const engine::Vector2 from = muzzle->GetPosition().XY(), to = target->GetTransform().GetPosition().XY();
  FlipHull(from, to);
  // The power makes the turn independent of the step length: the part of the angle left over
  // multiplies from step to step. With speed 0.75, one step of 1 s leaves 0.25 of the angle, and
  // two steps of 0.5 s leave 0.5 * 0.5 = 0.25 as well. At 0.02 s the fraction is about 0.027, so a
  // muzzle 90 degrees off turns roughly 2.5 degrees. Speed 0 never turns, and speed 1 snaps to the
  // target in one step.
  const float fraction = 1.0f - std::pow(1.0f - rotation_speed_, deltaTime);
  const float current = muzzle->GetRotation();
  muzzle->SetRotation(current + DeltaAngle(current, FacingAngle(from, to)) * fraction);
}

void MuzzleRotator::FlipHull(engine::Vector2 muzzle, engine::Vector2 target) {
  engine::Transform* hull = hull_.Get();
  if (!has_flipping_hull_ || hull == nullptr) return;
  // The whole local scale is replaced, so any other authored hull scale is lost once flipping is
  // on. A target exactly above or below counts as being on the left.
  hull->SetLocalScale(target.x - muzzle.x > 0.0f ? engine::Vector3{1.0f, 1.0f, 1.0f}
                                                 : engine::Vector3{-1.0f, 1.0f, 1.0f});
}

// --- TankTow ---

class TankTow::StepListener final : public ForwardingListener<TankTow> {
 public:
  explicit StepListener(TankTow& owner) : ForwardingListener(owner, [](TankTow& tow, float) { tow.StepTow(); }) {}
};

void TankTow::Describe(engine::ComponentType<TankTow>& type) {
  type.Field("activeMotion", &TankTow::active_motion_).Operation("SetIsActive", &TankTow::SetIsActive);
}

// Both checks throw before the vehicle is touched, so a failed start leaves no sound running and
// no towed flag set.
void TankTow::Initialize(const WeaponComponentData& data) {
  is_active_ = true;
  shooter_ = data.ShotData ? data.ShotData->Shooter() : nullptr;
  if (shooter_ == nullptr) throw WeaponException("No tank for tow");
  motion_controller_ = dynamic_cast<ITowableMotion*>(shooter_->Motion());
  if (motion_controller_ == nullptr) throw WeaponException("Wrong controller type at TankTow");
  // This interface is optional: a shooter without it is still towed, just without the sound and
  // block handling.
  vehicle_ = dynamic_cast<ITowableShooter*>(shooter_);
  if (vehicle_ != nullptr) {
    vehicle_->StartMovementSound();
    // A frozen vehicle is dragged all the same.
    vehicle_->RemoveMovementBlock();
  }
  motion_controller_->SetIsTowed(true);
  updater_ = data.Updater;
  listener_ = std::make_shared<StepListener>(*this);
  if (updater_ != nullptr) updater_->Register(listener_);
}

void TankTow::StepTow() {
  if (!is_active_ || shooter_ == nullptr) return;
  const engine::Component* motion = active_motion_.Get();
  // The position is taken from the weapon's motion if one is assigned and alive, otherwise from
  // this component's own object.
  const engine::Vector3 at = motion != nullptr ? motion->GetTransform().GetPosition() : GetTransform().GetPosition();
  shooter_->Transform().SetPosition(at);
  // The vehicle was moved directly, so its ground motion is told to look up its spline position
  // again from the new place.
  if (terrain::ITerrainMotion* ground = shooter_->Motion()) ground->SetNearestSplinePosition();
}

// Pausing stops the dragging and the sound, but the vehicle stays marked as towed until
// Deinitialize.
void TankTow::SetIsActive(bool value) {
  is_active_ = value;
  if (vehicle_ == nullptr) return;
  if (value)
    vehicle_->StartMovementSound();
  else
    vehicle_->StopMovementSound();
}

// Each pointer is checked on its own, so this also works after an Initialize that threw halfway,
// or when called twice. The shooter, vehicle and motion pointers are not owned and are only meant
// to be used between Initialize and this call.
void TankTow::Deinitialize() {
  is_active_ = true;
  if (listener_) {
    listener_->Detach();
    if (updater_ != nullptr) updater_->Unregister(listener_);
    listener_.reset();
  }
  if (motion_controller_ != nullptr) motion_controller_->SetIsTowed(false);
  if (vehicle_ != nullptr) vehicle_->StopMovementSound();
  motion_controller_ = nullptr;
  vehicle_ = nullptr;
  shooter_ = nullptr;
  updater_ = nullptr;
}

// --- TankMover ---

namespace {
// Applies the action to the receiver found on each reporter's target, passing over empty
// reporters, destroyed targets and targets that have no receiver. Two reporters for one vehicle
// make the action run twice on it.
template <class F>
void ForEachForcedMoveReceiver(const TriggerReporters& reporters, F&& action) {
  for (const auto& reporter : reporters) {
    if (!reporter) continue;
    engine::Component* target = reporter->Target();
    if (!engine::IsAlive(target)) continue;
    if (auto receiver = combat_detail::FindOnTarget<IForcedMoveReceiver>(*target)) action(*receiver);
  }
}
}  // namespace

void TankMover::MoveTanks(const TriggerReporters& reporters) {
  // Receivers get a handle to this object's transform rather than a fixed point, so the
  // destination can move, and can vanish without leaving a dangling pointer.
  const engine::Handle<engine::Transform> destination(GetGameObject().GetComponent<engine::Transform>());
  ForEachForcedMoveReceiver(reporters, [&](IForcedMoveReceiver& vehicle) { vehicle.StartForcedMove(destination); });
}

void TankMover::StopTanks(const TriggerReporters& reporters) {
  ForEachForcedMoveReceiver(reporters, [](IForcedMoveReceiver& vehicle) { vehicle.FinishForcedMove(); });
}

// --- ContactDataAimer ---

void ContactDataAimer::Describe(engine::ComponentType<ContactDataAimer>& type) {
  type.Field("motion", &ContactDataAimer::motion_);
}

// The payload is resolved before the motion is looked at, so an unusable payload throws even when
// no motion is assigned. A missing motion, by contrast, is ignored silently.
void ContactDataAimer::SetVelocityTowards(const ContactData& contactData) {
  const IPayload* payload = contactData.Payload().get();
  std::optional<engine::Vector2> target;
  if (const auto* collider = dynamic_cast<const ColliderPayload*>(payload)) {
    if (const engine::Collider2D* c = collider->TargetCollider()) target = c->GetTransform().GetPosition().XY();
  } else if (const auto* position = dynamic_cast<const PositionPayload*>(payload)) {
    target = position->Position();
  }
  // Reached without a target for a null payload, for an unknown payload type, and for a collider
  // payload whose collider is missing.
  if (!target) {
    const std::string name = payload != nullptr ? typeid(*payload).name() : "null";
    throw WeaponException(engine::Format("Can't process passed payload: {0}", name));
  }
  auto* motion = dynamic_cast<IMotion*>(motion_.Get());
  if (motion == nullptr) return;
  const engine::Vector2 velocity = motion->Velocity();
  const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
  const engine::Vector3 own = GetTransform().GetPosition();
  // The 3D direction to the target at depth 0: the weapon's own depth shortens it a little.
  const float dx = target->x - own.x, dy = target->y - own.y, dz = -own.z;
  // Depth counts in the length but not in the resulting velocity. With dx 3, dy 0 and an own depth
  // of -4 the length is 5, so a speed of 10 yields 3 / 5 * 10 = 6 along x.
  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // The length is zero when the weapon is at depth 0 exactly on the target; there is no direction
  // then, and the divisions below would fail.
  if (length <= 0.0f) return;
  motion->QueueVelocityChange({dx / length * speed, dy / length * speed});
}

// --- ShooterMover, ShooterKiller ---

void ShooterMover::Initialize(const WeaponComponentData& data) {
  IShooter* shooter = data.ShotData ? data.ShotData->Shooter() : nullptr;
  // Cleared first so that a shot without a shooter does not keep moving the one from an earlier
  // shot.
  shooter_transform_ = nullptr;
  if (shooter != nullptr)
    shooter_transform_ =
        engine::Handle<engine::Transform>(shooter->Transform().GetGameObject().GetComponent<engine::Transform>());
}

void ShooterMover::CustomFixedUpdate(float) {
  if (engine::Transform* shooter = shooter_transform_.Get()) shooter->SetPosition(GetTransform().GetPosition());
}

void ShooterKiller::Describe(engine::ComponentType<ShooterKiller>& type) {
  type.Operation("KillShooter", &ShooterKiller::KillShooter);
}

void ShooterKiller::KillShooter() {
  // The shot data is held only between Initialize and Deinitialize, so a late call does nothing.
  if (!shot_data_) return;
  if (IShooter* shooter = shot_data_->Shooter()) shooter->Kill();
}

// --- TransformRotator ---

void TransformRotator::Describe(engine::ComponentType<TransformRotator>& type) {
  type.Field("targetTransform", &TransformRotator::target_transform_)
      .Field("rotationAngle", &TransformRotator::rotation_angle_)
      .Field("isActive", &TransformRotator::authored_active_)
      .Operation("SetIsActive", &TransformRotator::SetIsActive);
}

void TransformRotator::Initialize(const WeaponComponentData& data) {
  is_active_ = authored_active_;
  const float aimX = data.ShotData ? data.ShotData->CurrentIteration().AimVector().x : 0.0f;
  // A positive angle turns counter-clockwise. A vertical aim or absent shot data gives x = 0 and
  // therefore +1.
  rotate_z_ = aimX > 0.0f ? -1.0f : 1.0f;
}

void TransformRotator::CustomFixedUpdate(float fixedDeltaTime) {
  if (!is_active_) return;
  engine::Transform* target = target_transform_.Get();
  if (target == nullptr) target = &GetTransform();
  // The angle is a rate per second scaled by the step. At 90 degrees per second, a 0.02 s step and
  // a shot to the right, each step adds -1 * 90 * 0.02 = -1.8 degrees.
  target->SetRotation(target->GetRotation() + rotate_z_ * rotation_angle_ * fixedDeltaTime);
}

// --- SpriteVisuals ---

void SpriteVisuals::Describe(engine::ComponentType<SpriteVisuals>& type) {
  type.Field("spriteRenderer", &SpriteVisuals::sprite_renderer_).Operation("SetIsActive", &SpriteVisuals::SetIsActive);
}

bool SpriteVisuals::IsActive() const {
  const auto* renderer = sprite_renderer_.Get();
  // Reads the object's own flag, the one SetIsActive writes. A missing renderer counts as
  // inactive.
  return renderer != nullptr && renderer->GetGameObject().IsActiveSelf();
}

void SpriteVisuals::SetIsActive(bool value) {
  // Switches the renderer's whole game object, so other components and children on it are affected
  // too.
  if (auto* renderer = sprite_renderer_.Get()) renderer->GetGameObject().SetActive(value);
}

// --- ObjectScaler ---

void ObjectScaler::Describe(engine::ComponentType<ObjectScaler>& type) {
  type.Field("startScale", &ObjectScaler::start_scale_)
      .Field("endScale", &ObjectScaler::end_scale_)
      .Field("scaleDuration", &ObjectScaler::scale_duration_, engine::kNonNegative)
      .Field("scaleEasing", &ObjectScaler::scale_easing_)
      .Field("activateOnInit", &ObjectScaler::activate_on_init_)
      .Operation("StartScaling", &ObjectScaler::StartScaling);
}

void ObjectScaler::Initialize(const WeaponComponentData&) {
  // The start scale is applied even when scaling waits for a later StartScaling, which also undoes
  // the scale left by an earlier use.
  GetTransform().SetLocalScale(start_scale_);
  if (activate_on_init_) StartScaling();
}

void ObjectScaler::StartScaling() {
  engine::Tweens::Kill(static_cast<const void*>(this));
  // Scaling begins at the current scale, not at start_scale_, so a restart halfway continues from
  // there without a jump.
  const engine::Vector3 from = GetTransform().GetLocalScale(), to = end_scale_;
  // Without a duration the end scale is set at once and no tween is created.
  if (scale_duration_ <= 0.0f) {
    GetTransform().SetLocalScale(to);
    return;
  }
  const engine::Handle<engine::Transform> held(GetGameObject().GetComponent<engine::Transform>());
  engine::Tweens::Float(0.0f, 1.0f, scale_duration_,
                        [held, from, to](float t) {
                          // Each axis is interpolated separately: from 1 to 3, t = 0.5 gives 1 + 2
                          // * 0.5 = 2.
                          if (auto* transform = held.Get())
                            transform->SetLocalScale({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                                                      from.z + (to.z - from.z) * t});
                        })
      .SetEase(scale_easing_)
      .SetId(static_cast<const void*>(this));
}

// Stops the tween but leaves the scale where it is; the next Initialize sets it again.
void ObjectScaler::Deinitialize() { engine::Tweens::Kill(static_cast<const void*>(this)); }

}  // namespace quillmoor::weapons
