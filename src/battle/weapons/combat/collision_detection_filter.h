#pragma once
// The post-filter of a cast collision detection's hits: drops the shooter's colliders and, when
// asked, whatever the first cast of a use finds, optionally forgetting them after a timeout.
// Authored inside the detection (its "collisionDetectionFilter" field). Main thread only.

#include <algorithm>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/physics/physics_types.h"

namespace quillmoor::engine {
class Collider2D;
}

namespace quillmoor::weapons {

class CollisionDetectionFilter {
 public:
  // Starts a use: the given (shooter) colliders are ignored when IgnoreShooterCollider holds.
  void Initialize(const std::vector<engine::Collider2D*>& shooterColliders);
  // Ends a use: forgets the ignored colliders and the shot's switch of IgnoreShooterCollider,
  // so a pooled weapon starts its next use with its authored filter.
  void Deinitialize();

  // The hits of `unfiltered` whose colliders are not ignored, in order, into `filtered`.
  void FilterCollisionResults(const std::vector<engine::RaycastHit2D>& unfiltered, int count, float deltaTime,
                              std::vector<engine::RaycastHit2D>& filtered);
  void ResetIgnoreColliders() { ignore_colliders_.clear(); }

  // The authored value unless the current shot switched it.
  bool IgnoreShooterCollider() const noexcept {
    return shot_ignore_shooter_collider_.value_or(ignore_shooter_collider_);
  }
  void SetIgnoreShooterCollider(bool value) noexcept { shot_ignore_shooter_collider_ = value; }

  bool IgnoreOtherOverlappingCollidersAtLaunch() const noexcept { return ignore_other_overlapping_at_launch_; }
  bool UseResetTimeout() const noexcept { return use_reset_timeout_; }
  float ResetTimeout() const noexcept { return reset_timeout_; }
  bool IsIgnored(const engine::Collider2D* collider) const {
    return std::find(ignore_colliders_.begin(), ignore_colliders_.end(), collider) != ignore_colliders_.end();
  }
  std::size_t IgnoredCount() const noexcept { return ignore_colliders_.size(); }

  // Authoring (files: "ignoreShooterCollider", "ignoreOtherOverlappingCollidersAtLaunch",
  // "useResetTimeout", "resetTimeout").
  void SetAuthoredIgnoreShooterCollider(bool value) noexcept { ignore_shooter_collider_ = value; }
  void SetIgnoreOtherOverlappingCollidersAtLaunch(bool value) noexcept { ignore_other_overlapping_at_launch_ = value; }
  void SetUseResetTimeout(bool value) noexcept { use_reset_timeout_ = value; }
  void SetResetTimeout(float seconds) noexcept { reset_timeout_ = seconds; }

  friend void to_json(nlohmann::json& json, const CollisionDetectionFilter& filter);
  friend void from_json(const nlohmann::json& json, CollisionDetectionFilter& filter);

 private:
  bool ignore_shooter_collider_ = true;
  bool ignore_other_overlapping_at_launch_ = false;
  bool use_reset_timeout_ = false;
  float reset_timeout_ = 0.1f;
  std::optional<bool> shot_ignore_shooter_collider_;
  bool overlapping_colliders_at_launch_initialized_ = false;
  // Each once. A few shooters' colliders: a look along one buffer reads fewer lines than a hash
  // set's buckets and nodes, at every hit of every step.
  std::vector<const engine::Collider2D*> ignore_colliders_;
  void Ignore(const engine::Collider2D* collider) {
    if (!IsIgnored(collider)) ignore_colliders_.push_back(collider);
  }
  float current_reset_timeout_ = 0.1f;
};

}  // namespace quillmoor::weapons
