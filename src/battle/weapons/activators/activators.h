/*
 * Declares the weapon components that watch a flight and raise wired events, leaving the effect to
 * whatever is wired to them. Configuration comes in through a type's static Describe or its
 * setters; Initialize then hands over the weapon's data, CustomFixedUpdate makes the checks that
 * need every physics step, and Deinitialize ends what a flight started. A type takes on just the
 * lifecycle interfaces it needs, so its base list shows whether it can act by itself or waits for
 * a call. The types that measure movement share one motion lookup, and the two homing types share
 * one scan.
 */
#pragma once
// Activators decide when something happens during a flight and raise their wired event; what
// that does (spawn sub-weapons, start homing, explode) is the template's wiring. Timers run on
// delayed calls identified by the activator and die at Deinitialize; the per-step checks run
// among the weapon's fixed-updatable components, after the motions computed this step's velocity.
//
// Template types and their fields:
//   "BasicActivator": "onActivated" (contact). Operations "Activate" (with or without a contact).
//   "BasicTimerActivator": "delayTime" (0.5), "onActivated" (contact). "StartTimer".
//   "TimerActivator": "delayTime" (0.7), "startTimerOnInitialization" (true), "onActivated".
//   "PeriodicActivator": "repeatTime" (0.3), "startTimerOnInitialization" (true), "onActivated".
//   "DistanceActivator": "motion", "onActivated", "onActivatedWithContactData"; remote
//     "ActivationDistance" with the distance bonus.
//   "DirectionActivator": "motion", "direction", "xAxisSideRelatedCheck", "precision" (0…1),
//     "onActivated". "VelocityActivator": "motion", "xAxisCheckMode", "xAxisTargetValue",
//     "xAxisSideRelatedCheck" (true), "yAxisCheckMode", "yAxisTargetValue", "onActivated" (contact).
//   "RaycastActivator": "motion", "activateOnce" (true), "alignRayToVelocity", "rayDirection"
//     ([0, -1]), "rayDistance" (100), "contactFilter", "ignoreShootingTank" (true),
//     "useRaycastingDelay", "raycastingDelay", "onActivated" (contact with the hit collider).
//   "HomingActivator" / "OffsetHomingActivator": "continuousScan" (true), "activationRadius" (100),
//     "contactFilter", "ignoreColliders", "homingTargetSelectionType" (1), "onActivated"; the offset
//     kind adds "offset", "useDistanceToTargetAsOffset", "distanceToTargetWeights".
//   "ClosestShooterActivator": "activationRadius" (100), "contactFilter", "ignoreShootingTank"
//     (true), "onActivated". Operation "ScanForClosestShooter".
//   "BeaconHomingActivator": "beaconCollider", "onActivated". "Activate".
//   "OverlapEndActivator": "isActive" (true), "waitFirstContact", "targetCollider",
//     "contactFilter", "onActivated".
//   "TerrainPartitionActivator": "onActivatedLeft", "onActivatedRight". "Activate".
// Delays and radii that are not positive finite numbers are refused when the template is read or
// the component used (a zero repeat time would loop for ever). Main thread only.

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "battle/weapons/core/motion_interface.h"
#include "battle/weapons/core/weapon_bonus.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "battle/weapons/core/wired_argument_event.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/wired_event.h"

namespace quillmoor::engine {
// The header names Collider2D only through pointers, references and handles, so a forward
// declaration is enough; code that uses a collider's members needs the full type.
class Collider2D;
}

namespace quillmoor::weapons {

// The own position as a 2D point.
engine::Vector2 OwnPoint(const engine::Component& component);

// Has no lifecycle interface and no state besides the event, so it never acts by itself and has
// nothing to reset between flights.
class BasicActivator : public engine::Component {
 public:
  static void Describe(engine::ComponentType<BasicActivator>& type);
  // Passes the contact on with no guard or memory: two calls raise the event twice.
  void Activate(const ContactData& contactData) { on_activated_.Invoke(contactData); }
  // For operations that carry no contact: builds one from the component's current position alone,
  // so listeners get a point but no collider.
  void ActivateHere() { on_activated_.Invoke(ContactData(OwnPoint(*this))); }
  EngineEventContactData& OnActivated() noexcept { return on_activated_; }

 private:
  EngineEventContactData on_activated_;
};

// Not IInitializable, so the delay never begins by itself; one of the StartTimer calls has to be
// wired. It is IDeinitializable because a delayed call may still be pending when the flight ends.
class BasicTimerActivator : public engine::Component, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<BasicTimerActivator>& type);
  void StartTimer(const ContactData& contactData);
  void StartTimerHere();
  void Deinitialize() override;
  void SetDelayTime(float seconds);
  EngineEventContactData& OnActivated() noexcept { return on_activated_; }

 private:
  float delay_time_ = 0.5f;
  EngineEventContactData on_activated_;
};

// Differs from BasicTimerActivator in two ways: it can start at initialization, and its event
// carries no contact.
class TimerActivator : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<TimerActivator>& type);
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  void StartTimer();
  void SetDelayTime(float seconds);
  void SetStartTimerOnInitialization(bool value) noexcept { start_timer_on_initialization_ = value; }
  engine::WiredEvent& OnActivated() noexcept { return on_activated_; }

 private:
  float delay_time_ = 0.7f;
  bool start_timer_on_initialization_ = true;
  engine::WiredEvent on_activated_;
  // Borrowed, not owned, and null by default; it must not be read once the data it points to is
  // gone.
  const WeaponComponentData* weapon_data_ = nullptr;
};

// Repeats where TimerActivator fires after a single delay, so Deinitialize is what ends the
// series.
class PeriodicActivator : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<PeriodicActivator>& type);
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  void StartTimer();
  // Throws std::invalid_argument for a time that is not a positive finite number.
  void SetRepeatTime(float seconds);
  void SetStartTimerOnInitialization(bool value) noexcept { start_timer_on_initialization_ = value; }
  engine::WiredEvent& OnActivated() noexcept { return on_activated_; }

 private:
  // Seconds between two raises; 0.3 gives a little over three per second.
  float repeat_time_ = 0.3f;
  bool start_timer_on_initialization_ = true;
  engine::WiredEvent on_activated_;
};

// The motion an activator measures: a component of the template implementing IMotion.
class MotionReadingActivator {
 public:
  virtual ~MotionReadingActivator() = default;
  // Takes any component, so the compiler does not check that it is an IMotion; that only shows
  // when MotionVelocity casts it.
  void SetMotion(const std::shared_ptr<engine::Component>& motion) { motion_ = motion; }

 protected:
  // Zero while there is none.
  engine::Vector2 MotionVelocity() const;
  // Protected, so the derived activators can reach the handle directly.
  engine::Handle<engine::Component> motion_;

 private:
  // The motion's last cross-cast, by the object and its type, as a cast collision detection keeps
  // it: the same object of the same type always casts the same.
  mutable const engine::Component* cast_from_ = nullptr;
  // The address alone would not do as a key: freed memory can be reused by an object of another
  // type, for which the kept pointer would be wrong. When address and type both match, the IMotion
  // part lies at the same place, so the kept pointer holds even for a new object.
  mutable const std::type_info* cast_type_ = nullptr;
  // Null is also the result of a cast that fails, so a null here does not by itself mean that no
  // cast was made. The three cache fields are mutable because MotionVelocity is const, and they
  // must change together.
  mutable const IMotion* cast_motion_ = nullptr;
};

// Its limit comes from outside the template: the external settings give the distance and the
// weapon bonus adjusts it, so both have to arrive before the flight is measured.
class DistanceActivator : public engine::Component,
                          public MotionReadingActivator,
                          public IInitializable,
                          public IFixedUpdatable,
                          public IActivatable,
                          public IExternalSettingsReceiver,
                          public IBonusApplier<IWeaponBonus> {
 public:
  static void Describe(engine::ComponentType<DistanceActivator>& type);
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void ApplyBonus(const IWeaponBonus& bonus) override;
  void Initialize(const WeaponComponentData& data) override;
  void CustomFixedUpdate(float fixedDeltaTime) override;
  bool IsActive() const override { return is_active_; }
  // Flips the flag only; the distance covered so far stays as it is and does not start again from
  // zero.
  void SetIsActive(bool value) override { is_active_ = value; }

  float ActivationDistance() const noexcept { return activation_distance_; }
  float DistanceCovered() const noexcept { return distance_covered_; }
  engine::WiredEvent& OnActivated() noexcept { return on_activated_; }
  EngineEventContactData& OnActivatedWithContactData() noexcept { return on_activated_with_contact_data_; }

 private:
  // Two events for one moment, so wiring can pick a target that takes a contact or one that takes
  // nothing.
  engine::WiredEvent on_activated_;
  EngineEventContactData on_activated_with_contact_data_;
  bool is_active_ = true;
  float distance_covered_ = 0.0f;
  // Zero until the external settings supply it, as the template has no field for it.
  float activation_distance_ = 0.0f;
};

// Needs no Deinitialize, since it holds no timer and no collider list.
class DirectionActivator : public engine::Component,
                           public MotionReadingActivator,
                           public IInitializable,
                           public IActivatable,
                           public IFixedUpdatable {
 public:
  static void Describe(engine::ComponentType<DirectionActivator>& type);
  void Initialize(const WeaponComponentData& data) override;
  void CustomFixedUpdate(float fixedDeltaTime) override;
  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override { is_active_ = value; }
  // Stores the values as given, without normalising the direction or clamping the precision, so
  // the caller keeps precision within 0 to 1. The active flag is not touched.
  void SetDirection(engine::Vector2 direction, float precision, bool sideRelated) {
    direction_ = direction;
    precision_ = precision;
    x_axis_side_related_check_ = sideRelated;
  }
  engine::WiredEvent& OnActivated() noexcept { return on_activated_; }

 private:
  engine::Vector2 direction_;
  bool x_axis_side_related_check_ = false;
  float precision_ = 0.0f;
  engine::WiredEvent on_activated_;
  bool is_active_ = true;
};

// The numbers are fixed explicitly; reordering them would change the meaning of any data that
// stores the number.
enum class CheckMode : std::int32_t { None = 0, Greater = 1, Less = 2 };

// Each axis has its own mode and target value. The event carries a contact although the condition
// is about speed and not about a collision.
class VelocityActivator : public engine::Component,
                          public MotionReadingActivator,
                          public IInitializable,
                          public IActivatable,
                          public IFixedUpdatable {
 public:
  static void Describe(engine::ComponentType<VelocityActivator>& type);
  void Initialize(const WeaponComponentData& data) override;
  void CustomFixedUpdate(float fixedDeltaTime) override;
  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override { is_active_ = value; }
  // Replaces the checks of both axes at once; pass CheckMode::None for an axis that should not
  // count.
  void SetChecks(CheckMode xMode, float xTarget, bool xSideRelated, CheckMode yMode, float yTarget) {
    x_axis_check_mode_ = xMode;
    x_axis_target_value_ = xTarget;
    x_axis_side_related_check_ = xSideRelated;
    y_axis_check_mode_ = yMode;
    y_axis_target_value_ = yTarget;
  }
  EngineEventContactData& OnActivated() noexcept { return on_activated_; }

 private:
  // Both axes start at None, so a template has to choose a mode on at least one of them to state a
  // condition.
  CheckMode x_axis_check_mode_ = CheckMode::None;
  float x_axis_target_value_ = 0.0f;
  // True here but false in DirectionActivator, so a template that leaves the field out gets a
  // different setting in the two types.
  bool x_axis_side_related_check_ = true;
  CheckMode y_axis_check_mode_ = CheckMode::None;
  float y_axis_target_value_ = 0.0f;
  EngineEventContactData on_activated_;
  bool is_active_ = true;
};

// Not IActivatable: outside code can read its two state flags but has no setter for either.
class RaycastActivator : public engine::Component,
                         public MotionReadingActivator,
                         public IInitializable,
                         public IFixedUpdatable,
                         public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<RaycastActivator>& type);
  void Initialize(const WeaponComponentData& data) override;
  void CustomFixedUpdate(float fixedDeltaTime) override;
  void Deinitialize() override;
  bool IsAlreadyActivated() const noexcept { return is_already_activated_; }
  bool IsActivationEnabled() const noexcept { return enable_activation_; }
  // Stores the ray as given and leaves align_ray_to_velocity_ unchanged.
  void SetRay(engine::Vector2 direction, float distance) {
    ray_direction_ = direction;
    ray_distance_ = distance;
  }
  // Nothing is checked here, so a bad delay is not reported by this call.
  void SetDelay(bool useDelay, float seconds) {
    use_raycasting_delay_ = useDelay;
    raycasting_delay_ = seconds;
  }
  // Changes the policy only; is_already_activated_ keeps its value.
  void SetActivateOnce(bool value) noexcept { activate_once_ = value; }
  EngineEventContactData& OnActivated() noexcept { return on_activated_; }

 private:
  bool activate_once_ = true;
  bool align_ray_to_velocity_ = false;
  // Straight down and of length one. With the default distance of 100, a ray from (3, 50) ends at
  // (3, -50).
  engine::Vector2 ray_direction_{0.0f, -1.0f};
  float ray_distance_ = 100.0f;
  // Starts unfiltered, so unless the template narrows it, leaving colliders out rests on the
  // ignore list.
  engine::ContactFilter2D contact_filter_ = engine::ContactFilter2D::NoFilter();
  bool ignore_shooting_tank_ = true;
  bool use_raycasting_delay_ = false;
  // Zero fits the delay being off; switching the delay on calls for a positive value as well.
  float raycasting_delay_ = 0.0f;
  EngineEventContactData on_activated_;

  std::vector<engine::RaycastHit2D> raycast_results_;
  // Raw pointers that own nothing and dangle once a collider is destroyed, so the list must not be
  // carried past the flight.
  std::vector<engine::Collider2D*> ignore_colliders_;
  bool is_already_activated_ = false;
  // Separate from is_already_activated_: this one says whether activation is allowed, the other
  // whether it has happened.
  bool enable_activation_ = true;
};

// The template's homingTargetSelectionType is one of these numbers, its default 1 being
// IgnoreShootingTank, so existing values must not be renumbered.
enum class HomingTargetSelectionType : std::int32_t {
  None = 0,
  IgnoreShootingTank = 1,
  IgnoreAllTeamTanks = 2,
  Any = 3
};

// Scans around itself in the fixed step or on request, and raises its event with the payload
// CreatePayload builds. That virtual is the point where a derived kind changes what listeners
// receive.
class HomingActivator : public engine::Component,
                        public IInitializable,
                        public IFixedUpdatable,
                        public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<HomingActivator>& type);
  void Initialize(const WeaponComponentData& data) override;
  void CustomFixedUpdate(float fixedDeltaTime) override;
  // Empties the run-time list; the authored ignore list stays as authored.
  void Deinitialize() override;
  // One scan; raises with the nearest collider found.
  void ScanForClosestShooter();

  void SetSelection(HomingTargetSelectionType type) noexcept { homing_target_selection_type_ = type; }
  // With false, a scan has to be requested through ScanForClosestShooter.
  void SetContinuousScan(bool value) noexcept { continuous_scan_ = value; }
  void SetActivationRadius(float radius);
  void AddAuthoredIgnoredCollider(const std::shared_ptr<engine::Collider2D>& collider);
  // The authored colliders plus those Initialize added.
  const std::vector<engine::Collider2D*>& IgnoredColliders() const noexcept { return ignore_colliders_; }
  EngineEventContactData& OnActivated() noexcept { return on_activated_; }

 protected:
  // A template so that a derived type can register the shared homing fields under its own
  // component type. The body is not in this header, so each instantiation needs the source that
  // defines it.
  template <class T>
  static void DescribeHoming(engine::ComponentType<T>& type);
  // Takes a reference, so it can only be called once a target has been found.
  virtual PayloadPtr CreatePayload(engine::Collider2D& target);

 private:
  bool continuous_scan_ = true;
  float activation_radius_ = 100.0f;
  engine::ContactFilter2D contact_filter_ = engine::ContactFilter2D::NoFilter();
  // Handles kept apart from the raw run-time list, so that exclusions added for one flight do not
  // leak into the next.
  std::vector<engine::Handle<engine::Collider2D>> authored_ignore_colliders_;
  HomingTargetSelectionType homing_target_selection_type_ = HomingTargetSelectionType::IgnoreShootingTank;
  EngineEventContactData on_activated_;

  std::vector<engine::Collider2D*> overlap_results_;
  std::vector<engine::Collider2D*> ignore_colliders_;
};

// Overrides only the payload; scanning, filtering and the ignore list are those of
// HomingActivator.
class OffsetHomingActivator final : public HomingActivator {
 public:
  static void Describe(engine::ComponentType<OffsetHomingActivator>& type);
  // Sets all three values together; the fixed offset is stored even when useDistance is true.
  void SetOffset(engine::Vector2 offset, bool useDistance, engine::Vector2 weights) {
    offset_ = offset;
    use_distance_to_target_as_offset_ = useDistance;
    distance_to_target_weights_ = weights;
  }

 protected:
  PayloadPtr CreatePayload(engine::Collider2D& target) override;

 private:
  engine::Vector2 offset_;
  bool use_distance_to_target_as_offset_ = false;
  engine::Vector2 distance_to_target_weights_;
};

// Not IFixedUpdatable, so it scans only when ScanForClosestShooter is called. It has no setters
// either: its settings come through Describe.
class ClosestShooterActivator : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<ClosestShooterActivator>& type);
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  void ScanForClosestShooter();
  EngineEventContactData& OnActivated() noexcept { return on_activated_; }

 private:
  float activation_radius_ = 100.0f;
  engine::ContactFilter2D contact_filter_ = engine::ContactFilter2D::NoFilter();
  bool ignore_shooting_tank_ = true;
  EngineEventContactData on_activated_;
  std::vector<engine::Collider2D*> overlapping_results_;
  std::vector<engine::Collider2D*> ignored_colliders_;
};

// Works on request only, with neither a timer nor a per-step check, and refers to one collider
// named by the template.
class BeaconHomingActivator : public engine::Component {
 public:
  static void Describe(engine::ComponentType<BeaconHomingActivator>& type);
  void Activate(const ContactData& contactData);
  void ActivateHere();
  EngineEventContactData& OnActivated() noexcept { return on_activated_; }

 private:
  engine::Handle<engine::Collider2D> beacon_collider_;
  EngineEventContactData on_activated_;
};

// Looks for the end of an overlap, not its start. Waiting for a first contact matters when the
// weapon begins clear of the target, which could otherwise pass for an overlap that has already
// ended.
class OverlapEndActivator : public engine::Component,
                            public IInitializable,
                            public IFixedUpdatable,
                            public IDeinitializable,
                            public IActivatable {
 public:
  static void Describe(engine::ComponentType<OverlapEndActivator>& type);
  void Initialize(const WeaponComponentData& data) override;
  void CustomFixedUpdate(float fixedDeltaTime) override;
  void Deinitialize() override;
  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override { is_active_ = value; }
  // Leaves has_first_contact_ alone, so choose the target before the flight and not in the middle
  // of it.
  void SetTarget(const std::shared_ptr<engine::Collider2D>& collider, bool waitFirstContact) {
    target_collider_ = collider;
    wait_first_contact_ = waitFirstContact;
  }
  bool HasFirstContact() const noexcept { return has_first_contact_; }
  EngineEventContactData& OnActivated() noexcept { return on_activated_; }

 private:
  bool is_active_ = true;
  bool wait_first_contact_ = false;
  engine::Handle<engine::Collider2D> target_collider_;
  engine::ContactFilter2D contact_filter_ = engine::ContactFilter2D::NoFilter();
  EngineEventContactData on_activated_;
  std::vector<engine::Collider2D*> overlap_results_;
  bool has_first_contact_ = false;
};

// Offers a separate event for each side, so left and right can be wired to different effects.
class TerrainPartitionActivator : public engine::Component, public IInitializable {
 public:
  static void Describe(engine::ComponentType<TerrainPartitionActivator>& type);
  void Initialize(const WeaponComponentData& data) override;
  void Activate(const ContactData& contactData);
  void ActivateHere();
  EngineEventContactData& OnActivatedLeft() noexcept { return on_activated_left_; }
  EngineEventContactData& OnActivatedRight() noexcept { return on_activated_right_; }

 private:
  EngineEventContactData on_activated_left_;
  EngineEventContactData on_activated_right_;
  // Has neither a template field nor a setter, so Initialize has to come before Activate; until
  // then the bounds hold just their default.
  foundation::Bounds weapon_bounds_;
};

// Has to run before a template that uses these component types is read.
void RegisterActivatorComponents();

}  // namespace quillmoor::weapons
