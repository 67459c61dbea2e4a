/*
 * Tracks which effects hold one vehicle and turns cold and frost into changes to its drive speed
 * and movement lock. Effects enter through a Set call and leave through the matching Stop call,
 * while damage zones are merely listed for others to read. The affect pointers are borrowed, so an
 * affect has to be stopped here before it is destroyed. Two static counters are shared by all
 * controllers and have to follow every edit of the held type set, because readers use them to skip
 * work.
 */
#include "battle/vehicles/affects/affect_controller.h"

#include <algorithm>
#include <cmath>

#include "battle/vehicles/motion/vehicle_motion_controller.h"
#include "engine/scene/transform.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::vehicles {

using framework::CustomDebug;

// The total is shared, so a dying controller takes its own types out; otherwise AnyAffecting would
// stay true with nobody holding a type.
AffectController::~AffectController() { affecting_held_ -= affecting_affects_.size(); }

void AffectController::Describe(engine::ComponentType<AffectController>& type) {
  type.Field("motionController", &AffectController::motionController);
}

void AffectController::Initialize(IsMovingCallback isMoving, MovementBlockedCallback isMovementBlocked,
                                  weapons::IDamageReceiver* damageReceiver) {
  is_moving_callback_ = std::move(isMoving);
  is_movement_blocked_callback_ = std::move(isMovementBlocked);
  damage_receiver_ = damageReceiver;
  affecting_affects_in_current_act_.clear();
  // Has to run before the clear, as it reads the set's size: with 5 types held overall and 2 of
  // them here, the total drops to 3.
  affecting_held_ -= affecting_affects_.size();
  affecting_affects_.clear();
  ++affecting_changes_;  // a controller made at a freed one's address starts afresh
  damage_affects_.clear();
}

void AffectController::Deinitialize() {
  affecting_affects_in_current_act_.clear();
  damage_affects_.clear();
}

void AffectController::CustomUpdate(float /*deltaTime*/) {
  // Raised on every update while moving, with no check that the position really changed.
  if (is_moving_callback_ && is_moving_callback_()) on_affect_state_changed_.Raise(*this);
}

// ---------------------------------------------------------------- affectable

int AffectController::SubscribeOnAffectStateChanged(StateChangedCallback callback) {
  return on_affect_state_changed_.Subscribe(std::move(callback));
}

void AffectController::UnsubscribeOnAffectStateChanged(int token) { on_affect_state_changed_.Unsubscribe(token); }

engine::Vector2 AffectController::WorldPosition2D() const {
  const engine::Vector3 position = GetTransform().GetPosition();
  return {position.x, position.y};
}

void AffectController::SetIsAffectingByType(AffectType type, bool isAffecting) {
  // insert and erase report whether the set really changed, so setting a type twice counts once
  // and clearing an absent one never takes the unsigned total below its true value.
  const bool changed = isAffecting ? affecting_affects_.insert(type).second : affecting_affects_.erase(type) > 0;
  if (!changed) return;
  ++affecting_changes_;
  if (isAffecting)
    ++affecting_held_;
  else
    --affecting_held_;
}

// ---------------------------------------------------------------- damage

void AffectController::SetDamageAffected(weapons::IDamageAffect& affect) {
  // No duplicate check: a zone added twice is listed twice and needs two stops.
  damage_affects_.push_back(&affect);
  CustomDebug::Log("AFFECT - DAMAGE - START");
}

void AffectController::StopCurrentDamageAffect(AffectType currentAffectType) {
  if (damage_affects_.empty()) return;
  // Matches by type, not by zone, so of two zones of one type the earlier added is dropped,
  // whichever of them ended.
  const auto found = std::find_if(
      damage_affects_.begin(), damage_affects_.end(),
      [currentAffectType](const weapons::IDamageAffect* held) { return held->AffectType() == currentAffectType; });
  if (found == damage_affects_.end()) return;
  damage_affects_.erase(found);
  CustomDebug::Log("AFFECT - DAMAGE - STOP");
}

// ---------------------------------------------------------------- cold

// The drive's multiplier is remembered and put back rather than divided out again: a zone
// multiplier of 0 would otherwise restore to inf/NaN, and repeated slow/restore would drift.
void AffectController::SetColdAffected(weapons::IColdAffect& affect) {
  VehicleMotionController* motion = motionController.Get();
  // Read only when no cold is held, since afterwards the drive already carries the slowed value.
  // With a drive at 1.2, a 0.5 zone gives 0.6; a 0.8 zone replacing it gives 0.96, not 0.48, and
  // stopping restores 1.2.
  if (cold_affect_ == nullptr)
    speed_multiplier_before_cold_ = motion != nullptr ? motion->DynamicSpeedMultiplier() : 1.0f;
  cold_affect_ = &affect;
  const float multiplier = affect.AffectSpeedMultiplier();
  if (std::isfinite(multiplier)) {
    current_speed_multiplier_ = multiplier;
  } else {
    CustomDebug::LogWarning("AFFECT - COLD - non-finite speed multiplier ignored");
    current_speed_multiplier_ = 1.0f;
  }
  const float resulting = speed_multiplier_before_cold_ * current_speed_multiplier_;
  if (motion != nullptr) motion->SetDynamicSpeedMultiplier(resulting);
  CustomDebug::LogFormat("AFFECT - COLD - START - speed mul: {0}", resulting);
}

void AffectController::StopCurrentColdAffect() {
  // Without this check a stray stop would overwrite the drive's multiplier with an old remembered
  // value.
  if (cold_affect_ == nullptr) return;
  if (VehicleMotionController* motion = motionController.Get())
    motion->SetDynamicSpeedMultiplier(speed_multiplier_before_cold_);
  current_speed_multiplier_ = 1.0f;
  cold_affect_ = nullptr;
  CustomDebug::LogFormat("AFFECT - COLD - STOP - speed mul: {0}", speed_multiplier_before_cold_);
}

// ---------------------------------------------------------------- frost

void AffectController::SetFrostAffected(weapons::IFrostAffect& frostAffect) {
  // The first frost stays the current one until it is stopped, so the lock callback fires once per
  // hold.
  if (frost_affect_ != nullptr) return;
  frost_affect_ = &frostAffect;
  if (is_movement_blocked_callback_) is_movement_blocked_callback_(true);
  CustomDebug::LogFormat("AFFECT - FROST - active - level {0} - rounds {1}", frostAffect.Level(),
                         frostAffect.RemainingRounds());
}

void AffectController::StopCurrentFrostAffect() {
  // Keeps the unlock paired with a lock made here, so a stray stop cannot release the movement.
  if (frost_affect_ == nullptr) return;
  if (is_movement_blocked_callback_) is_movement_blocked_callback_(false);
  frost_affect_ = nullptr;
  CustomDebug::Log("AFFECT - FROST - stop");
}

void RegisterVehicleAffectsComponents() {
  engine::ComponentRegistry::RegisterOnce<AffectController>("AffectController");
}

}  // namespace quillmoor::vehicles
