/*
 * Three weapon components that wait for something in the battle, two of them through event
 * subscriptions and BoundsChecker through the fixed update. Initialize takes what they need from
 * the weapon data, and Deinitialize drops subscriptions and resets run state so that the component
 * can be initialised again. A subscription is held as a token, with 0 meaning none.
 */
#include "battle/weapons/utility/weapon_counters.h"

#include "battle/level/level_flow_events.h"
#include "battle/terrain/explosion.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/terrain_events.h"
#include "engine/scene/transform.h"

namespace quillmoor::weapons {

void TurnsCountdown::Describe(engine::ComponentType<TurnsCountdown>& type) {
  type.Field("turnsToActivate", &TurnsCountdown::turns_to_activate_, engine::kNonNegative)
      .Field("onActivate", &TurnsCountdown::on_activate_);
}

void TurnsCountdown::Initialize(const WeaponComponentData& data) {
  counter_ = turns_to_activate_;
  flow_ = data.LevelFlowEvents;
  if (flow_ == nullptr) return;
  token_ = flow_->SubscribeOnTurnStarted([this](vehicles::VehicleEntity&) {
    // With 4 turns the counter goes 3, 2, 1, 0 and fires at the fourth turn start. A setting of 0
    // fires at the first, just as 1 does.
    if (--counter_ > 0) return;
    // Must come before the event: if a handler initialised this component again, unsubscribing
    // afterwards would drop the new subscription.
    Unsubscribe();
    on_activate_.Invoke();
  });
}

// Both the callback and Deinitialize come here; the zeroed token makes the second call do nothing.
void TurnsCountdown::Unsubscribe() {
  if (flow_ != nullptr && token_ != 0) flow_->UnsubscribeOnTurnStarted(token_);
  token_ = 0;
}

void TurnsCountdown::Deinitialize() {
  Unsubscribe();
  flow_ = nullptr;
}

void BoundsChecker::Describe(engine::ComponentType<BoundsChecker>& type) {
  type.Field("isActive", &BoundsChecker::is_active_)
      .Field("checkInterval", &BoundsChecker::check_interval_, engine::kNonNegative)
      .Field("onOutOfBounds", &BoundsChecker::on_out_of_bounds_)
      .Operation("SetIsActive", &BoundsChecker::SetIsActive);
}

void BoundsChecker::Initialize(const WeaponComponentData& data) { weapon_bounds_ = data.WeaponBounds; }

void BoundsChecker::CustomFixedUpdate(float fixedDeltaTime) {
  // The timer stands still while the checker is inactive.
  if (!is_active_) return;
  // The step that uses up the timer does not check; the next one does. With an interval of 0.5 and
  // steps of 0.25, checks fall on steps 1, 4 and 7. An interval of 0 checks at every step.
  if (current_check_interval_ > 0.0f) {
    current_check_interval_ -= fixedDeltaTime;
    return;
  }
  current_check_interval_ = check_interval_;
  const engine::Vector3 p = GetTransform().GetPosition();
  const auto& b = weapon_bounds_;
  const bool inside =
      p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y && p.z >= b.min.z && p.z <= b.max.z;
  // Raised again at each check while the weapon stays outside. A point exactly on the edge counts
  // as inside.
  if (!inside) on_out_of_bounds_.Invoke();
}

void BoundsChecker::Deinitialize() {
  is_active_ = true;
  // Lets the first active step of the next run check at once.
  current_check_interval_ = 0.0f;
}

void GroundedObject::Describe(engine::ComponentType<GroundedObject>& type) {
  type.Field("activateOnInit", &GroundedObject::activate_on_init_)
      .Field("onActivated", &GroundedObject::on_activated_)
      .Operation("Activate", &GroundedObject::Activate)
      .Operation("Stick", &GroundedObject::Stick);
}

void GroundedObject::Initialize(const WeaponComponentData& data) {
  // Only the address is kept, so the data must outlive this component's use of it, up to
  // Deinitialize.
  data_ = &data;
  if (data.TerrainEvents != nullptr)
    token_ = data.TerrainEvents->SubscribeOnExplosionCreated([this](terrain::Explosion&) { Stick(); });
  // Comes after data_ is set, since Stick returns early without it. Explosions before activation
  // are received but move nothing.
  if (activate_on_init_) Activate();
}

void GroundedObject::Activate() {
  // Set first, because Stick ignores inactive objects. The event follows once the object has been
  // placed.
  is_active_ = true;
  Stick();
  on_activated_.Invoke();
}

void GroundedObject::Stick() {
  if (!is_active_ || data_ == nullptr || data_->MotionResolver == nullptr) return;
  const terrain::IMotionResolver& resolver = *data_->MotionResolver;
  engine::Transform& transform = GetTransform();
  const engine::Vector3 at = transform.GetPosition();
  // Searches from the current position, so after a crater the object goes to the nearest point of
  // the ground as it is now. Its z is passed on to the resolver.
  const float s = resolver.GetNearestSplinePosition(at);
  transform.SetPosition(resolver.ResolvePosition(s, at.z));
  transform.SetLocalRotation(resolver.ResolveRotation(s));
}

void GroundedObject::Deinitialize() {
  if (data_ != nullptr && data_->TerrainEvents != nullptr && token_ != 0)
    data_->TerrainEvents->UnsubscribeOnExplosionCreated(token_);
  token_ = 0;
  is_active_ = false;
  // Cleared last, as unsubscribing above goes through it.
  data_ = nullptr;
}

}  // namespace quillmoor::weapons
