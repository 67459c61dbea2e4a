#pragma once
// Drives a body along the ground in spline positions (distance along the ground): a smooth start
// after Move and a smooth stop after Brake (the speed scale changes by DefaultSpeedScale per second),
// clamped to the motion bounds, and every step reported to the terrain smoother through the hub.
// Driven by its owner (CustomUpdate each frame); it does nothing before Initialize.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/terrain_events.h"
#include "battle/terrain/terrain_smoother.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "foundation/updater/updatable.h"

namespace quillmoor::terrain {

class SplinePathMotion final : public engine::Component, public foundation::IUpdatable {
  // First, beside the component's active flag: what a resting body's frame reads, and the place a
  // follower asks for every frame.
  IMotionResolver* resolver_ = nullptr;
  // The resolver as the game's own (null when it is another), found by Initialize: its kept answers
  // are read inline.
  const MotionResolver* game_resolver_ = nullptr;
  float spline_position_ = 0.0f;
  float speed_ = 0.0f;
  float speed_scale_ = 0.0f;
  bool is_moving_ = false;
  bool is_towed_ = false;
  float speed_direction_ = 1.0f;
  float dynamic_speed_multiplier_ = 1.0f;

 public:
  // Change of the speed scale per second.
  static constexpr float DefaultSpeedScale = 2.0f;

  static void Describe(engine::ComponentType<SplinePathMotion>& type);

  // Template values. An empty target moves this component's own object.
  engine::Handle<engine::Transform> targetTransform;

 private:
  // Right after the handle, which a refresh reads with them: every tank hears every refresh.
  // The target and its world position as last read for a ground refresh, kept by the target's chain
  // stamp: a resting tank reads the same x each time.
  const engine::Transform* refresh_target_ = nullptr;
  std::uint64_t refresh_chain_ = 0;
  // What the last refresh beside the body read of the ground under that x.
  KeptSplinePosition kept_spline_position_;
  engine::Vector3 refresh_position_;

 public:
  terrain::TerrainSmoothSettings terrainSmoothSettings;

  // `terrainEvents` may be null (no smoother reports then). The resolver and the hub must outlive
  // the component or a later Initialize.
  void Initialize(float speed, float splineTf, float worldPositionZ, IMotionResolver& motionResolver,
                  ITerrainEvents* terrainEvents);
  bool IsInitialized() const noexcept { return resolver_ != nullptr; }

  // Places the body at a distance along the ground (clamped to the motion bounds).
  void SetPosition(float splinePosition);
  // One frame of movement, only while the component is active and enabled.
  void CustomUpdate(float deltaTime) override;
  void Move();
  void Brake();
  void SetSpeed(float speed) noexcept { speed_ = speed; }
  // Re-seats the body at the ground under its X (after a ground change).
  void AutoAdjustPosition();
  // The same after the change just refreshed: where it left the ground under the body as it was,
  // the body stays where it is (bit for bit) and only its distance along the ground follows.
  void AutoAdjustPosition(const TerrainRefreshData& change);
  // Re-seats the body at the ground point nearest to it.
  void SetNearestSplinePosition();
  engine::Vector3 GetMaxPosition(float maxSplinePosition) const;
  // The translation the next step of `deltaTime` would make, without making it.
  float GetNextTranslation(float deltaTime) const;

  float SplinePosition() const noexcept { return spline_position_; }
  float CurrentSpeed() const noexcept { return speed_ * speed_scale_ * dynamic_speed_multiplier_; }
  float TopSpeed() const noexcept { return speed_; }
  bool MovementDirection() const noexcept { return speed_direction_ >= 0.0f; }
  float LeftBoundaryDistance() const;
  float RightBoundaryDistance() const;
  // Both at once; through the game's own resolver inline (a follower asks every frame).
  void BoundaryDistances(float& left, float& right) const {
    if (const MotionResolver* game = game_resolver_; game != nullptr) {
      left = game->GetLeftBoundaryDistance(spline_position_);
      right = game->GetRightBoundaryDistance(spline_position_);
      return;
    }
    left = LeftBoundaryDistance();
    right = RightBoundaryDistance();
  }
  const terrain::TerrainSmoothSettings& TerrainSmoothSettings() const noexcept { return terrainSmoothSettings; }

  // The sign of travel (+1 right, -1 left).
  float SpeedDirection() const noexcept { return speed_direction_; }
  void SetSpeedDirection(float direction) noexcept { speed_direction_ = direction; }
  float DynamicSpeedMultiplier() const noexcept { return dynamic_speed_multiplier_; }
  void SetDynamicSpeedMultiplier(float multiplier) noexcept { dynamic_speed_multiplier_ = multiplier; }
  // A towed body is placed and reported every frame, even without its own translation.
  bool IsTowed() const noexcept { return is_towed_; }
  void SetIsTowed(bool towed) noexcept { is_towed_ = towed; }
  float LastTranslation() const noexcept { return last_translation_; }
  float SpeedScale() const noexcept { return speed_scale_; }
  bool IsMoving() const noexcept { return is_moving_; }
  float WorldPositionZ() const noexcept { return world_position_z_; }

  // The moved transform (the target, else this object's own).
  engine::Transform& Target() const;

 private:
  float NextSpeedScale(float deltaTime) const noexcept {
    const float change = (is_moving_ ? DefaultSpeedScale : -DefaultSpeedScale) * deltaTime;
    return std::clamp(speed_scale_ + change, 0.0f, 1.0f);
  }
  // CustomUpdate past its test for a translation: the step along the ground and its report.
  void Travel(float translation, float deltaTime);
  float TranslationAt(float speedScale, float deltaTime) const noexcept {
    return speedScale * speed_ * dynamic_speed_multiplier_ * speed_direction_ * deltaTime;
  }
  void SyncWorldPosition();
  // AutoAdjustPosition with the target's world position already read.
  void SeatAt(const engine::Vector3& worldPosition);
  // Target() where it can be had without throwing, else null. The own transform is the
  // component's own copy, set with its object: a refresh reads it without the object's line.
  const engine::Transform* PlacedTarget() const noexcept {
    if (const engine::Transform* target = targetTransform.Get()) return target;
    return TryGetGameObject() != nullptr ? &GetTransform() : nullptr;
  }
  // AutoAdjustPosition(change) past its inline kept reads: the target read again, then its kept
  // pair, the resolver's full answer or a re-seat. Out of line, so the inline path needs no frame.
  [[gnu::noinline]] void AdjustAfterChange(const TerrainRefreshData& change);

  ITerrainEvents* events_ = nullptr;
  float world_position_z_ = 0.0f;
  float last_translation_ = 0.0f;
};

// Inline: every body calls it every frame, and most rest, ending at the translation test.
inline void SplinePathMotion::CustomUpdate(float deltaTime) {
  // The scale is worked out once for the translation and the ramp.
  const float scale = NextSpeedScale(deltaTime);
  const float translation = TranslationAt(scale, deltaTime);
  const bool still = std::fabs(translation) <= std::numeric_limits<float>::denorm_min() && !is_towed_;
  // A resting body's step writes the scale it already has and goes no further, whether or not it
  // would run: told from the fields beside the place, without the resolver's and the flag's line.
  if (still && std::bit_cast<std::uint32_t>(scale) == std::bit_cast<std::uint32_t>(speed_scale_)) return;
  if (resolver_ == nullptr || !IsActiveAndEnabled()) return;
  speed_scale_ = scale;
  if (still) return;
  Travel(translation, deltaTime);
}

// Inline: every body hears every refresh, and most rest beside it with their kept reads holding.
inline void SplinePathMotion::AutoAdjustPosition(const TerrainRefreshData& change) {
  const MotionResolver* resolver = game_resolver_;
  const engine::Transform* target = PlacedTarget();
  float splinePosition = 0.0f;
  bool clamped = false;
  if (resolver == nullptr || target == nullptr || target != refresh_target_ || target->ChainStamp() != refresh_chain_ ||
      !resolver->KeptPairBesideChange(change, refresh_position_.x, kept_spline_position_, splinePosition, clamped))
    return AdjustAfterChange(change);
  spline_position_ = splinePosition;
  // New borders may still hold the body back.
  if (clamped) SyncWorldPosition();
}

}  // namespace quillmoor::terrain
