/*
 * Compares the colliders inside a circle with those covered after the previous step and reports
 * the difference. Step collects newcomers, adds them to the covered set, removes the ones that are
 * gone, and raises the events last, so listeners meet a covered set that is already up to date.
 * Colliders are tracked even when they have no reporter to announce. Initialize saves the active
 * state that Deinitialize restores, so the two must be paired.
 */
#include "battle/weapons/combat/circle_enter_exit_trigger.h"

#include <algorithm>
#include <span>

#include "engine/physics/physics_world.h"

namespace quillmoor::weapons {

void CircleEnterExitTrigger::Describe(engine::ComponentType<CircleEnterExitTrigger>& type) {
  type.Field("isActive", &CircleEnterExitTrigger::is_active_)
      .Field("triggerRadius", &CircleEnterExitTrigger::trigger_radius_, engine::kNonNegative)
      .Field("contactFilter", &CircleEnterExitTrigger::contact_filter_)
      .Field("onEnteredTrigger", &CircleEnterExitTrigger::on_entered_trigger_)
      .Field("onExitedTrigger", &CircleEnterExitTrigger::on_exited_trigger_)
      .Operation("SetIsActive", &CircleEnterExitTrigger::SetIsActive);
}

void CircleEnterExitTrigger::Initialize(const WeaponComponentData& /*data*/) {
  initial_active_state_ = is_active_;
  covered_colliders_.clear();
  covered_colliders_.reserve(InitialCapacity);
  exited_colliders_.clear();
  exited_colliders_.reserve(InitialCapacity);
  unfiltered_cast_results_.clear();
  unfiltered_cast_results_.reserve(InitialCapacity);
  entered_colliders_.clear();
  entered_colliders_.reserve(InitialCapacity);
  number_of_cast_results_ = 0;
  entered_collision_reporters_.clear();
  exited_collision_reporters_.clear();
}

// Empties the covered set without raising the exit event; a caller that needs the exits reported
// has to switch the trigger off first.
void CircleEnterExitTrigger::Deinitialize() {
  is_active_ = initial_active_state_;
  covered_colliders_.clear();
  exited_colliders_.clear();
  entered_colliders_.clear();
  unfiltered_cast_results_.clear();
  number_of_cast_results_ = 0;
  entered_collision_reporters_.clear();
  exited_collision_reporters_.clear();
}

void CircleEnterExitTrigger::CustomFixedUpdate(float /*fixedDeltaTime*/) {
  if (is_active_) Step();
}

void CircleEnterExitTrigger::SetIsActive(bool value) {
  is_active_ = value;
  if (value) return;
  TriggerReporters exited;
  for (const auto& covered : covered_colliders_) AddReporter(covered.Get(), exited);
  // Cleared before the event, so after switching on again the next step reports everything still
  // inside as entered anew.
  covered_colliders_.clear();
  on_exited_trigger_.Invoke(exited);
}

void CircleEnterExitTrigger::AddReporter(engine::Collider2D* collider, TriggerReporters& reporters) {
  // A collider that is dead or has no game object is skipped, as is one whose reporter is missing
  // or has no target.
  if (!engine::IsAlive(collider) || collider->TryGetGameObject() == nullptr) return;
  auto reporter = collider->GetGameObject().GetComponent<foundation::CollisionReporter2D>();
  if (reporter && reporter->Target() != nullptr) reporters.push_back(std::move(reporter));
}

void CircleEnterExitTrigger::Step() {
  const engine::Vector3 position = GetTransform().GetPosition();
  number_of_cast_results_ = engine::PhysicsWorld::OverlapCircle({position.x, position.y}, trigger_radius_,
                                                                contact_filter_, unfiltered_cast_results_);
  const auto current = std::span(unfiltered_cast_results_.data(), static_cast<std::size_t>(number_of_cast_results_));
  const auto isCovered = [this](const engine::Collider2D* collider) {
    return std::any_of(covered_colliders_.begin(), covered_colliders_.end(),
                       [collider](const auto& handle) { return handle.Get() == collider; });
  };

  entered_colliders_.clear();
  entered_collision_reporters_.clear();
  for (engine::Collider2D* collider : current) {
    if (collider == nullptr || isCovered(collider)) continue;
    entered_colliders_.push_back(collider);
    AddReporter(collider, entered_collision_reporters_);
  }
  // Added only after the scan, and kept as handles so that a collider destroyed between steps
  // reads as null instead of dangling.
  for (engine::Collider2D* collider : entered_colliders_)
    covered_colliders_.emplace_back(std::static_pointer_cast<engine::Collider2D>(collider->shared_from_this()));

  exited_colliders_.clear();
  exited_collision_reporters_.clear();
  // Runs backwards because erasing shifts only the entries behind i, which are already checked.
  // With A, B, C covered and B, D found, D is added, then C and A leave in that order, and B, D
  // remain.
  for (int i = static_cast<int>(covered_colliders_.size()) - 1; i >= 0; --i) {
    engine::Collider2D* collider = covered_colliders_[i].Get();
    // A handle that reads null counts as gone and leaves the set too, though it has no reporter to
    // pass on.
    if (collider != nullptr && std::find(current.begin(), current.end(), collider) != current.end()) continue;
    exited_colliders_.push_back(covered_colliders_[i]);
    AddReporter(collider, exited_collision_reporters_);
    covered_colliders_.erase(covered_colliders_.begin() + i);
  }

  // Judged by reporters, not colliders: a step in which only colliders without one came in raises
  // nothing.
  if (!entered_collision_reporters_.empty()) on_entered_trigger_.Invoke(entered_collision_reporters_);
  if (!exited_collision_reporters_.empty()) on_exited_trigger_.Invoke(exited_collision_reporters_);
}

}  // namespace quillmoor::weapons
