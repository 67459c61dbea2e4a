/*
 * Keeps a list of colliders to ignore during one use of a weapon and copies the remaining hits.
 * Initialize fills the list with the shooter's colliders, the first filtering call may add what it
 * finds, and a timeout may empty it. Deinitialize also drops the switch made for the shot.
 */
#include "battle/weapons/combat/collision_detection_filter.h"

#include <algorithm>

namespace quillmoor::weapons {

void CollisionDetectionFilter::Initialize(const std::vector<engine::Collider2D*>& shooterColliders) {
  ignore_colliders_.clear();
  // Read only here, so SetIgnoreShooterCollider has to be called before Initialize to affect the
  // use.
  if (IgnoreShooterCollider()) {
    for (const auto* collider : shooterColliders)
      if (collider != nullptr) Ignore(collider);
  }
  overlapping_colliders_at_launch_initialized_ = false;
  current_reset_timeout_ = reset_timeout_;
}

void CollisionDetectionFilter::Deinitialize() {
  ResetIgnoreColliders();
  shot_ignore_shooter_collider_.reset();
  overlapping_colliders_at_launch_initialized_ = false;
  current_reset_timeout_ = reset_timeout_;
}

void CollisionDetectionFilter::FilterCollisionResults(const std::vector<engine::RaycastHit2D>& unfiltered, int count,
                                                      float deltaTime, std::vector<engine::RaycastHit2D>& filtered) {
  const int n = std::min(count, static_cast<int>(unfiltered.size()));
  if (!overlapping_colliders_at_launch_initialized_) {
    // Set even when the first cast found nothing; later hits are then not taken for launch
    // overlaps.
    overlapping_colliders_at_launch_initialized_ = true;
    if (ignore_other_overlapping_at_launch_) {
      for (int i = 0; i < n; ++i) Ignore(unfiltered[i].collider);
    }
  }
  if (!ignore_colliders_.empty() && use_reset_timeout_) {
    current_reset_timeout_ -= deltaTime;
    // Clearing comes before filtering, so hits pass in the same call. With a timeout of 0.1 and
    // steps of 0.04, the rest is 0.06, 0.02, then below zero: the third call lets them through.
    if (current_reset_timeout_ <= 0.0f) ignore_colliders_.clear();
  }
  filtered.clear();
  for (int i = 0; i < n; ++i)
    if (!IsIgnored(unfiltered[i].collider)) filtered.push_back(unfiltered[i]);
}

void to_json(nlohmann::json& json, const CollisionDetectionFilter& filter) {
  json = {{"ignoreShooterCollider", filter.ignore_shooter_collider_},
          {"ignoreOtherOverlappingCollidersAtLaunch", filter.ignore_other_overlapping_at_launch_},
          {"useResetTimeout", filter.use_reset_timeout_},
          {"resetTimeout", filter.reset_timeout_}};
}

void from_json(const nlohmann::json& json, CollisionDetectionFilter& filter) {
  filter.ignore_shooter_collider_ = json.value("ignoreShooterCollider", filter.ignore_shooter_collider_);
  filter.ignore_other_overlapping_at_launch_ =
      json.value("ignoreOtherOverlappingCollidersAtLaunch", filter.ignore_other_overlapping_at_launch_);
  filter.use_reset_timeout_ = json.value("useResetTimeout", filter.use_reset_timeout_);
  filter.reset_timeout_ = json.value("resetTimeout", filter.reset_timeout_);
  // The running timeout follows the loaded value, so the filter does not count down from an old
  // one before Initialize.
  filter.current_reset_timeout_ = filter.reset_timeout_;
}

}  // namespace quillmoor::weapons
