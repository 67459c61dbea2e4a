/*
 * Decides when a weapon raises its events: after a delay, a distance or a direct call, at a given
 * direction or velocity, when a ray or circle finds a collider, or when an overlap ends.
 * Initialize prepares the state for a shot, CustomFixedUpdate tests the condition on each physics
 * step, and Deinitialize drops gathered colliders and kills pending tweens. Those tweens capture a
 * raw `this` and carry it as their id, so Deinitialize has to run before the object goes away.
 * Several step checks raise again on every step for as long as their condition holds, until they
 * are switched off.
 */
#include "battle/weapons/activators/activators.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "battle/weapons/motion/motion_settings.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {
namespace {

// Repeat times and radii: a zero would loop for ever or find nothing, so the file is refused.
constexpr engine::ValueRange kPositive{1e-3, engine::kUnbounded};

// A vector too short to have a usable direction becomes zero instead of being divided by almost
// nothing. Callers rely on this for a weapon at rest.
engine::Vector2 Unit(engine::Vector2 v) {
  const float length = v.Magnitude();
  return length > 1e-12f ? v / length : engine::Vector2{};
}

float Dot(engine::Vector2 a, engine::Vector2 b) { return a.x * b.x + a.y * b.y; }

void RequirePositive(float value, const char* name) {
  // The comparison is negated so that NaN, which fails every comparison, is refused too; isfinite
  // then catches infinity. The lower limit is 0.001, so 0.0005 is refused although it is positive.
  if (!(value >= kPositive.min) || !std::isfinite(value))
    throw std::invalid_argument(std::string(name) + " must be a positive number");
}

// Gives an empty list when there is no shot data or no shooter, which means nothing is ignored.
// Callers take the list once, in Initialize, so colliders the shooter gains later are not in it.
std::vector<engine::Collider2D*> ShooterColliders(const WeaponComponentData& data) {
  IShooter* shooter = data.ShotData ? data.ShotData->Shooter() : nullptr;
  return shooter != nullptr ? shooter->Colliders() : std::vector<engine::Collider2D*>{};
}

bool Contains(const std::vector<engine::Collider2D*>& list, const engine::Collider2D* collider) {
  return std::find(list.begin(), list.end(), collider) != list.end();
}

std::shared_ptr<engine::Collider2D> SharedCollider(engine::Collider2D& collider) {
  // The cast back is needed because shared_from_this returns a pointer to a base type. The
  // collider must already be owned by a shared_ptr, otherwise shared_from_this throws.
  return std::static_pointer_cast<engine::Collider2D>(collider.shared_from_this());
}

// The collider whose transform is nearest to `point`, skipping the ignored ones; null for none.
engine::Collider2D* Nearest(const std::vector<engine::Collider2D*>& found,
                            const std::vector<engine::Collider2D*>& ignored, engine::Vector2 point) {
  engine::Collider2D* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (engine::Collider2D* collider : found) {
    if (collider == nullptr || Contains(ignored, collider)) continue;
    // Squared distances give the same order without a square root: 3 and 4 units compare as 9 and
    // 16. The distance runs to the collider's transform, not to its edge, so a large collider
    // whose edge is closer can lose to a small one.
    const float distance = (collider->GetTransform().GetPosition().XY() - point).SqrMagnitude();
    // The strict comparison keeps the earlier collider in the list when two are equally far.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = collider;
    }
  }
  return best;
}

}  // namespace

engine::Vector2 OwnPoint(const engine::Component& component) { return component.GetTransform().GetPosition().XY(); }

engine::Vector2 MotionReadingActivator::MotionVelocity() const {
  const engine::Component* component = motion_.Get();
  if (component == nullptr) return engine::Vector2{};
  const std::type_info& type = typeid(*component);
  // The dynamic_cast result is cached because this runs on every physics step. The address alone
  // is not enough as a key: a different component may later occupy the same memory, so the dynamic
  // type is compared as well. A component that is no IMotion is cached as null and reads as zero
  // velocity.
  if (component != cast_from_ || &type != cast_type_) {
    cast_motion_ = dynamic_cast<const IMotion*>(component);
    cast_from_ = component;
    cast_type_ = &type;
  }
  return cast_motion_ != nullptr ? cast_motion_->Velocity() : engine::Vector2{};
}

// ---- Basic and timers

void BasicActivator::Describe(engine::ComponentType<BasicActivator>& type) {
  // This operation takes no argument. The variant that receives a contact is registered under the
  // same name in RegisterActivatorComponents.
  type.Field("onActivated", &BasicActivator::on_activated_).Operation("Activate", &BasicActivator::ActivateHere);
}

void BasicTimerActivator::Describe(engine::ComponentType<BasicTimerActivator>& type) {
  type.Field("delayTime", &BasicTimerActivator::delay_time_, engine::kNonNegative)
      .Field("onActivated", &BasicTimerActivator::on_activated_)
      .Operation("StartTimer", &BasicTimerActivator::StartTimerHere);
}

void BasicTimerActivator::SetDelayTime(float seconds) {
  // Zero is allowed, and the negated comparison also refuses NaN. The new value applies from the
  // next start of the timer.
  if (!(seconds >= 0.0f) || !std::isfinite(seconds)) throw std::invalid_argument("delayTime must not be negative");
  delay_time_ = seconds;
}

void BasicTimerActivator::StartTimer(const ContactData& contactData) {
  // The contact is captured by value, so the event carries the point and payload of the moment the
  // timer started, even if the weapon has moved on since. Starting again does not cancel an
  // earlier call; each one raises the event.
  engine::Tweens::DelayedCall(
      delay_time_, [this, contactData] { on_activated_.Invoke(contactData); }, false)
      .SetId(static_cast<const void*>(this));
}

void BasicTimerActivator::StartTimerHere() {
  // Here the position is read inside the callback, so the contact lies where the weapon is when
  // the delay ends, not where it was at the start.
  engine::Tweens::DelayedCall(
      delay_time_, [this] { on_activated_.Invoke(ContactData(OwnPoint(*this))); }, false)
      .SetId(static_cast<const void*>(this));
}

// Without this a pending call would run its callback on an activator that is no longer in use.
void BasicTimerActivator::Deinitialize() { engine::Tweens::Kill(static_cast<const void*>(this)); }

void TimerActivator::Describe(engine::ComponentType<TimerActivator>& type) {
  type.Field("delayTime", &TimerActivator::delay_time_, engine::kNonNegative)
      .Field("startTimerOnInitialization", &TimerActivator::start_timer_on_initialization_)
      .Field("onActivated", &TimerActivator::on_activated_)
      .Operation("StartTimer", &TimerActivator::StartTimer);
}

void TimerActivator::SetDelayTime(float seconds) {
  if (!(seconds >= 0.0f) || !std::isfinite(seconds)) throw std::invalid_argument("delayTime must not be negative");
  delay_time_ = seconds;
}

void TimerActivator::Initialize(const WeaponComponentData& data) {
  // Only the address is kept, so the data must stay alive until Deinitialize clears the pointer.
  weapon_data_ = &data;
  if (start_timer_on_initialization_) StartTimer();
}

void TimerActivator::StartTimer() {
  engine::Tweens::DelayedCall(
      delay_time_, [this] { on_activated_.Invoke(); }, false)
      .SetId(static_cast<const void*>(this));
}

void TimerActivator::Deinitialize() {
  engine::Tweens::Kill(static_cast<const void*>(this));
  weapon_data_ = nullptr;
}

void PeriodicActivator::Describe(engine::ComponentType<PeriodicActivator>& type) {
  type.Field("repeatTime", &PeriodicActivator::repeat_time_, kPositive)
      .Field("startTimerOnInitialization", &PeriodicActivator::start_timer_on_initialization_)
      .Field("onActivated", &PeriodicActivator::on_activated_)
      .Operation("StartTimer", &PeriodicActivator::StartTimer);
}

void PeriodicActivator::SetRepeatTime(float seconds) {
  RequirePositive(seconds, "repeatTime");
  repeat_time_ = seconds;
}

void PeriodicActivator::Initialize(const WeaponComponentData& /*data*/) {
  if (start_timer_on_initialization_) StartTimer();
}

void PeriodicActivator::StartTimer() {
  // Checked again at the start, because repeat_time_ may hold a value that never went through
  // SetRepeatTime.
  RequirePositive(repeat_time_, "repeatTime");
  // A looping delayed call completes only at its end, never with endless loops: a sequence
  // raises at the end of each loop.
  auto sequence = engine::Tweens::CreateSequence();
  // The interval comes first, so nothing is raised at the start itself: with a repeat time of 0.5
  // the event comes at 0.5, 1.0, 1.5 seconds and so on until Deinitialize kills the sequence.
  sequence.AppendInterval(repeat_time_).AppendCallback([this] { on_activated_.Invoke(); });
  sequence.SetLoops(-1).SetId(static_cast<const void*>(this));
}

void PeriodicActivator::Deinitialize() { engine::Tweens::Kill(static_cast<const void*>(this)); }

// ---- Motion checks

void DistanceActivator::Describe(engine::ComponentType<DistanceActivator>& type) {
  type.Field("motion", &DistanceActivator::motion_)
      .Field("onActivated", &DistanceActivator::on_activated_)
      .Field("onActivatedWithContactData", &DistanceActivator::on_activated_with_contact_data_)
      .Operation("SetIsActive", &DistanceActivator::SetIsActive);
}

void DistanceActivator::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  activation_distance_ = settings.ActivationDistance();
}

void DistanceActivator::ApplyBonus(const IWeaponBonus& bonus) {
  // Bonuses compound, since each is taken from the current distance: 10 with a multiplier of 0.2
  // becomes 12, and a second 0.2 makes it 14.4. SetExternalSettings overwrites the distance, so it
  // has to come before any bonus.
  activation_distance_ += activation_distance_ * bonus.ShotDistanceRangeBonusMultiplier();
}

void DistanceActivator::Initialize(const WeaponComponentData& /*data*/) {
  is_active_ = true;
  distance_covered_ = 0.0f;
}

void DistanceActivator::CustomFixedUpdate(float fixedDeltaTime) {
  if (!is_active_) return;
  // Adds up the length of the path flown, not the straight distance from the start, so a curved
  // flight reaches the limit sooner. At 20 units a second and a step of 0.02 seconds each step
  // adds 0.4, and a limit of 10 is reached after about 25 steps.
  distance_covered_ += MotionVelocity().Magnitude() * fixedDeltaTime;
  // The counter is not reset after the events, so both are raised again on each later step while
  // is_active_ stays set.
  if (activation_distance_ <= distance_covered_) {
    on_activated_.Invoke();
    on_activated_with_contact_data_.Invoke(ContactData(OwnPoint(*this)));
  }
}

void DirectionActivator::Describe(engine::ComponentType<DirectionActivator>& type) {
  type.Field("motion", &DirectionActivator::motion_)
      .Field("direction", &DirectionActivator::direction_)
      .Field("xAxisSideRelatedCheck", &DirectionActivator::x_axis_side_related_check_)
      .Field("precision", &DirectionActivator::precision_, engine::kUnitInterval)
      .Field("onActivated", &DirectionActivator::on_activated_)
      .Operation("SetIsActive", &DirectionActivator::SetIsActive);
}

void DirectionActivator::Initialize(const WeaponComponentData& /*data*/) { is_active_ = true; }

void DirectionActivator::CustomFixedUpdate(float /*fixedDeltaTime*/) {
  if (!is_active_) return;
  const engine::Vector2 velocity = MotionVelocity();
  // With the side check on, a weapon flying left is compared with the mirrored direction. For a
  // direction of (1, 0) and a velocity of (-5, 0) the wanted direction becomes (-1, 0), which
  // matches fully.
  const float side = x_axis_side_related_check_ && velocity.x < 0.0f ? -1.0f : 1.0f;
  const engine::Vector2 wanted{direction_.x * side, direction_.y};
  // The dot product of two unit vectors is the cosine of the angle between them, so precision is
  // the tolerated shortfall from 1. A precision of 0.1 accepts cosines from 0.9, about 26 degrees
  // to either side, and 1 accepts up to 90 degrees. At rest the product is 0, so only a precision
  // of 1 passes.
  if (precision_ + Dot(Unit(velocity), Unit(wanted)) >= 1.0f) on_activated_.Invoke();
}

void VelocityActivator::Describe(engine::ComponentType<VelocityActivator>& type) {
  type.Field("motion", &VelocityActivator::motion_)
      .Field("xAxisCheckMode", &VelocityActivator::x_axis_check_mode_)
      .Field("xAxisTargetValue", &VelocityActivator::x_axis_target_value_)
      .Field("xAxisSideRelatedCheck", &VelocityActivator::x_axis_side_related_check_)
      .Field("yAxisCheckMode", &VelocityActivator::y_axis_check_mode_)
      .Field("yAxisTargetValue", &VelocityActivator::y_axis_target_value_)
      .Field("onActivated", &VelocityActivator::on_activated_)
      .Operation("SetIsActive", &VelocityActivator::SetIsActive);
}

void VelocityActivator::Initialize(const WeaponComponentData& /*data*/) { is_active_ = true; }

void VelocityActivator::CustomFixedUpdate(float /*fixedDeltaTime*/) {
  if (!is_active_) return;
  const engine::Vector2 v = MotionVelocity();
  const auto passes = [](CheckMode mode, float value, float target) {
    // Both comparisons are strict, so a value equal to the target does not pass. A mode other than
    // Greater or Less never passes, which takes that axis out of the check.
    return (mode == CheckMode::Greater && value > target) || (mode == CheckMode::Less && value < target);
  };
  const float side = x_axis_side_related_check_ && v.x < 0.0f ? -1.0f : 1.0f;
  // One passing axis is enough; the two conditions are not combined.
  if (passes(x_axis_check_mode_, v.x, x_axis_target_value_ * side) ||
      passes(y_axis_check_mode_, v.y, y_axis_target_value_))
    on_activated_.Invoke(ContactData(OwnPoint(*this)));
}

// ---- Ray

void RaycastActivator::Describe(engine::ComponentType<RaycastActivator>& type) {
  type.Field("motion", &RaycastActivator::motion_)
      .Field("activateOnce", &RaycastActivator::activate_once_)
      .Field("alignRayToVelocity", &RaycastActivator::align_ray_to_velocity_)
      .Field("rayDirection", &RaycastActivator::ray_direction_)
      .Field("rayDistance", &RaycastActivator::ray_distance_, kPositive)
      .Field("contactFilter", &RaycastActivator::contact_filter_)
      .Field("ignoreShootingTank", &RaycastActivator::ignore_shooting_tank_)
      .Field("useRaycastingDelay", &RaycastActivator::use_raycasting_delay_)
      .Field("raycastingDelay", &RaycastActivator::raycasting_delay_, engine::kNonNegative)
      .Field("onActivated", &RaycastActivator::on_activated_);
}

void RaycastActivator::Initialize(const WeaponComponentData& data) {
  raycast_results_.clear();
  ignore_colliders_.clear();
  if (ignore_shooting_tank_) ignore_colliders_ = ShooterColliders(data);
  // With a delay in use the ray stays off until the tween below opens it, so colliders near the
  // muzzle are not reported in that time.
  enable_activation_ = !use_raycasting_delay_;
  if (use_raycasting_delay_) {
    engine::Tweens::DelayedCall(
        raycasting_delay_, [this] { enable_activation_ = true; }, false)
        .SetId(static_cast<const void*>(this));
  }
}

void RaycastActivator::CustomFixedUpdate(float /*fixedDeltaTime*/) {
  if (!enable_activation_ || (activate_once_ && is_already_activated_)) return;
  const engine::Vector2 direction = align_ray_to_velocity_ ? Unit(MotionVelocity()) : ray_direction_;
  // A weapon at rest has no direction to align to, so this step casts no ray. An authored
  // direction of zero has the same effect.
  if (direction == engine::Vector2{}) return;
  engine::PhysicsWorld::RaycastAll(OwnPoint(*this), direction, ray_distance_, contact_filter_, raycast_results_);
  for (const auto& hit : raycast_results_) {
    // Skipped hits do not end the search, so a ray that starts inside the shooter's own colliders
    // can still report what lies behind them.
    if (hit.collider == nullptr || Contains(ignore_colliders_, hit.collider)) continue;
    // Set before the event, because a listener may lead to Deinitialize, which clears the flag;
    // setting it afterwards would leave the activator shut for its next use.
    is_already_activated_ = true;
    on_activated_.Invoke(
        ContactData(OwnPoint(*this), std::make_shared<ColliderPayload>(SharedCollider(*hit.collider))));
    // One hit per step is reported. Leaving at once also matters because a listener that reaches
    // Deinitialize empties the list this loop walks through.
    return;
  }
}

void RaycastActivator::Deinitialize() {
  ignore_colliders_.clear();
  raycast_results_.clear();
  // The flag is cleared here and not in Initialize, so an activator limited to one activation
  // needs a Deinitialize between two uses.
  is_already_activated_ = false;
  engine::Tweens::Kill(static_cast<const void*>(this));
}

// ---- Homing scans

template <class T>
void HomingActivator::DescribeHoming(engine::ComponentType<T>& type) {
  // The common homing fields are bound for the concrete type T, so a derived activator gets them
  // under its own registration. A new common field is added here once for both activators.
  type.Field("continuousScan", &HomingActivator::continuous_scan_)
      .Field("activationRadius", &HomingActivator::activation_radius_, kPositive)
      .Field("contactFilter", &HomingActivator::contact_filter_)
      .Field("ignoreColliders", &HomingActivator::authored_ignore_colliders_)
      .Field("homingTargetSelectionType", &HomingActivator::homing_target_selection_type_)
      .Field("onActivated", &HomingActivator::on_activated_)
      .Operation("ScanForClosestShooter", &HomingActivator::ScanForClosestShooter);
}

void HomingActivator::Describe(engine::ComponentType<HomingActivator>& type) { DescribeHoming(type); }

void HomingActivator::SetActivationRadius(float radius) {
  RequirePositive(radius, "activationRadius");
  activation_radius_ = radius;
}

void HomingActivator::AddAuthoredIgnoredCollider(const std::shared_ptr<engine::Collider2D>& collider) {
  authored_ignore_colliders_.emplace_back(collider);
}

void HomingActivator::Initialize(const WeaponComponentData& data) {
  overlap_results_.clear();
  ignore_colliders_.clear();
  // The list is rebuilt from the authored handles for each shot, and handles whose collider is
  // gone are left out. The selection type then adds to these; it never replaces them.
  for (const auto& authored : authored_ignore_colliders_)
    if (engine::Collider2D* collider = authored.Get()) ignore_colliders_.push_back(collider);
  switch (homing_target_selection_type_) {
    case HomingTargetSelectionType::IgnoreShootingTank:
      for (engine::Collider2D* collider : ShooterColliders(data)) ignore_colliders_.push_back(collider);
      break;
    case HomingTargetSelectionType::IgnoreAllTeamTanks:
      // Only the shooters listed in the data are ignored. The shooting tank is not added
      // separately, so it is spared only if it is in that list.
      for (const auto& shooter : data.TeamShooters)
        if (shooter)
          for (engine::Collider2D* collider : shooter->Colliders()) ignore_colliders_.push_back(collider);
      break;
    case HomingTargetSelectionType::Any: break;
    default:
      // An unknown value does not stop the weapon: it logs the error and goes on with just the
      // authored colliders ignored, as for Any.
      engine::LogError("Invalid homing target selection option. The target will be any. Weapon id: " +
                       (data.ShotData ? data.ShotData->WeaponId() : std::string()));
      break;
  }
}

void HomingActivator::CustomFixedUpdate(float /*fixedDeltaTime*/) {
  // Without continuous scanning a scan happens only when something calls the operation.
  if (continuous_scan_) ScanForClosestShooter();
}

void HomingActivator::ScanForClosestShooter() {
  const engine::Vector2 own = OwnPoint(*this);
  engine::PhysicsWorld::OverlapCircle(own, activation_radius_, contact_filter_, overlap_results_);
  // Nothing here tests whether a collider belongs to a shooter; the contact filter and the ignore
  // list alone decide what can be a target. With no candidate left the event is not raised.
  engine::Collider2D* target = Nearest(overlap_results_, ignore_colliders_, own);
  if (target != nullptr) on_activated_.Invoke(ContactData(own, CreatePayload(*target)));
}

PayloadPtr HomingActivator::CreatePayload(engine::Collider2D& target) {
  // The payload holds the collider itself, so a listener can read its current position later on.
  return std::make_shared<ColliderPayload>(SharedCollider(target));
}

void HomingActivator::Deinitialize() {
  overlap_results_.clear();
  ignore_colliders_.clear();
}

void OffsetHomingActivator::Describe(engine::ComponentType<OffsetHomingActivator>& type) {
  DescribeHoming(type);
  type.Field("offset", &OffsetHomingActivator::offset_)
      .Field("useDistanceToTargetAsOffset", &OffsetHomingActivator::use_distance_to_target_as_offset_)
      .Field("distanceToTargetWeights", &OffsetHomingActivator::distance_to_target_weights_);
}

PayloadPtr OffsetHomingActivator::CreatePayload(engine::Collider2D& target) {
  const engine::Vector2 own = OwnPoint(*this);
  const engine::Vector2 closest = target.ClosestPoint(own);
  // The payload is a fixed point worked out once, so it does not follow a target that moves. With
  // the weapon at (0, 10), the closest point at (4, 2) and an offset of (0, 1), the point is (4,
  // 3).
  engine::Vector2 point = closest + offset_;
  if (use_distance_to_target_as_offset_) {
    const engine::Vector2 away = own - closest;
    // Each axis is pulled back towards the weapon by its own weight. Continuing the example, the
    // way back is (-4, 8), and weights of (0.5, 0.25) add (-2, 2), which moves the point to (2,
    // 5).
    point += engine::Vector2{distance_to_target_weights_.x * away.x, distance_to_target_weights_.y * away.y};
  }
  return std::make_shared<PositionPayload>(point);
}

void ClosestShooterActivator::Describe(engine::ComponentType<ClosestShooterActivator>& type) {
  type.Field("activationRadius", &ClosestShooterActivator::activation_radius_, kPositive)
      .Field("contactFilter", &ClosestShooterActivator::contact_filter_)
      .Field("ignoreShootingTank", &ClosestShooterActivator::ignore_shooting_tank_)
      .Field("onActivated", &ClosestShooterActivator::on_activated_)
      .Operation("ScanForClosestShooter", &ClosestShooterActivator::ScanForClosestShooter);
}

void ClosestShooterActivator::Initialize(const WeaponComponentData& data) {
  overlapping_results_.clear();
  ignored_colliders_ = ignore_shooting_tank_ ? ShooterColliders(data) : std::vector<engine::Collider2D*>{};
}

void ClosestShooterActivator::Deinitialize() {
  overlapping_results_.clear();
  ignored_colliders_.clear();
}

void ClosestShooterActivator::ScanForClosestShooter() {
  const engine::Vector2 own = OwnPoint(*this);
  engine::PhysicsWorld::OverlapCircle(own, activation_radius_, contact_filter_, overlapping_results_);
  engine::Collider2D* target = Nearest(overlapping_results_, ignored_colliders_, own);
  // The target is chosen by its transform, but the contact is placed at the target's point closest
  // to the weapon. It carries no collider payload.
  if (target != nullptr) on_activated_.Invoke(ContactData(target->ClosestPoint(own)));
}

void BeaconHomingActivator::Describe(engine::ComponentType<BeaconHomingActivator>& type) {
  type.Field("beaconCollider", &BeaconHomingActivator::beacon_collider_)
      .Field("onActivated", &BeaconHomingActivator::on_activated_)
      .Operation("Activate", &BeaconHomingActivator::ActivateHere);
}

void BeaconHomingActivator::Activate(const ContactData& contactData) {
  const auto beacon = beacon_collider_.Lock();
  // The incoming point is kept, while any payload it had is replaced by the beacon. If the beacon
  // is gone the event is still raised, with a null payload, so listeners must cope with that.
  on_activated_.Invoke(ContactData(contactData.Point(), beacon ? std::make_shared<ColliderPayload>(beacon) : nullptr));
}

void BeaconHomingActivator::ActivateHere() { Activate(ContactData(OwnPoint(*this))); }

void OverlapEndActivator::Describe(engine::ComponentType<OverlapEndActivator>& type) {
  type.Field("isActive", &OverlapEndActivator::is_active_)
      .Field("waitFirstContact", &OverlapEndActivator::wait_first_contact_)
      .Field("targetCollider", &OverlapEndActivator::target_collider_)
      .Field("contactFilter", &OverlapEndActivator::contact_filter_)
      .Field("onActivated", &OverlapEndActivator::on_activated_)
      .Operation("SetIsActive", &OverlapEndActivator::SetIsActive);
}

void OverlapEndActivator::Initialize(const WeaponComponentData& /*data*/) {
  is_active_ = true;
  overlap_results_.clear();
  has_first_contact_ = false;
  // Brings the physics world in line with transforms that were just set, so the first overlap test
  // uses the collider's new place.
  engine::PhysicsWorld::SyncTransforms();
}

void OverlapEndActivator::CustomFixedUpdate(float /*fixedDeltaTime*/) {
  if (!is_active_) return;
  const auto collider = target_collider_.Lock();
  if (!collider) return;
  // An overlap only records the contact and ends the step; the event belongs to a later step that
  // finds none.
  if (collider->Overlap(contact_filter_, overlap_results_) > 0) {
    has_first_contact_ = true;
    return;
  }
  // When waiting for a first contact, a weapon that starts in free space stays silent until it has
  // touched something and left it. Without waiting, the first step with no overlap raises the
  // event.
  if (!wait_first_contact_ || has_first_contact_) on_activated_.Invoke(ContactData(OwnPoint(*this)));
}

void OverlapEndActivator::Deinitialize() { overlap_results_.clear(); }

void TerrainPartitionActivator::Describe(engine::ComponentType<TerrainPartitionActivator>& type) {
  type.Field("onActivatedLeft", &TerrainPartitionActivator::on_activated_left_)
      .Field("onActivatedRight", &TerrainPartitionActivator::on_activated_right_)
      .Operation("Activate", &TerrainPartitionActivator::ActivateHere);
}

void TerrainPartitionActivator::Initialize(const WeaponComponentData& data) { weapon_bounds_ = data.WeaponBounds; }

void TerrainPartitionActivator::Activate(const ContactData& contactData) {
  // A point exactly on the centre line goes left, so exactly one of the two events is raised: with
  // the centre at 12, a contact at 12 goes left and one at 12.1 goes right.
  if (contactData.Point().x <= weapon_bounds_.Center().x)
    on_activated_left_.Invoke(contactData);
  else
    on_activated_right_.Invoke(contactData);
}

void TerrainPartitionActivator::ActivateHere() { Activate(ContactData(OwnPoint(*this))); }

void RegisterActivatorComponents() {
  using engine::ComponentRegistry;
  // A new activator type has to be added to this list to be available under its name.
  ComponentRegistry::RegisterOnce<BasicActivator>("BasicActivator");
  ComponentRegistry::RegisterOnce<BasicTimerActivator>("BasicTimerActivator");
  ComponentRegistry::RegisterOnce<TimerActivator>("TimerActivator");
  ComponentRegistry::RegisterOnce<PeriodicActivator>("PeriodicActivator");
  ComponentRegistry::RegisterOnce<DistanceActivator>("DistanceActivator");
  ComponentRegistry::RegisterOnce<DirectionActivator>("DirectionActivator");
  ComponentRegistry::RegisterOnce<VelocityActivator>("VelocityActivator");
  ComponentRegistry::RegisterOnce<RaycastActivator>("RaycastActivator");
  ComponentRegistry::RegisterOnce<HomingActivator>("HomingActivator");
  ComponentRegistry::RegisterOnce<OffsetHomingActivator>("OffsetHomingActivator");
  ComponentRegistry::RegisterOnce<ClosestShooterActivator>("ClosestShooterActivator");
  ComponentRegistry::RegisterOnce<BeaconHomingActivator>("BeaconHomingActivator");
  ComponentRegistry::RegisterOnce<OverlapEndActivator>("OverlapEndActivator");
  ComponentRegistry::RegisterOnce<TerrainPartitionActivator>("TerrainPartitionActivator");
  // These four also take a contact from the event that calls them. They reuse the names bound in
  // Describe, where the same operation works without an argument and uses the activator's own
  // position.
  ArgumentOperations<ContactData>::Register<BasicActivator>("Activate", &BasicActivator::Activate);
  ArgumentOperations<ContactData>::Register<BasicTimerActivator>("StartTimer", &BasicTimerActivator::StartTimer);
  ArgumentOperations<ContactData>::Register<BeaconHomingActivator>("Activate", &BeaconHomingActivator::Activate);
  ArgumentOperations<ContactData>::Register<TerrainPartitionActivator>("Activate",
                                                                       &TerrainPartitionActivator::Activate);
}

}  // namespace quillmoor::weapons
