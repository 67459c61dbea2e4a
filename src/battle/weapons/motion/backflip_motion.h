#pragma once
// An arc launch that loops around a circle instead of falling: at launch it places a circle of
// `radius` beside and above the weapon (on the side it flies to, moved by `centerOffset`) and then
// turns its velocity, at constant speed, smoothly towards the circle each fixed step. Gravity and
// wind bend only the arc's own velocity, which this motion never reads.
//
// Template type "BackflipMotion"; the fields of "ArcMotion" plus "radius" (10), "centerOffset"
// ([0, 0]) and "rotationConfig" (smooth turning settings). Main thread only.

#include "battle/weapons/motion/arc_motion.h"
#include "foundation/effects/smooth_translation_helper.h"

namespace quillmoor::weapons {

class BackflipMotion : public ArcMotion {
 public:
  static void Describe(engine::ComponentType<BackflipMotion>& type);

  engine::Vector2 Velocity() const override { return current_velocity_; }
  // currentVelocity = direction × MaxSpeed; places the circle; no launch event.
  void Launch(engine::Vector2 direction) override;
  void QueueVelocityChange(engine::Vector2 newVelocity) override { current_velocity_ = newVelocity; }
  // The arc's sleep; the loop's velocity stops as well.
  void Sleep() override;

  engine::Vector2 Center() const noexcept { return center_; }
  bool RotateClockwise() const noexcept { return rotate_clockwise_; }
  float Radius() const noexcept { return radius_; }
  void SetRadius(float radius) noexcept { radius_ = radius; }
  void SetCenterOffset(engine::Vector2 offset) noexcept { center_offset_ = offset; }
  void SetRotationConfig(const foundation::SmoothTranslationConfig& config) noexcept { rotation_config_ = config; }

 protected:
  void UpdateVelocityInternal(float deltaTime) override;

 private:
  float radius_ = 10.0f;
  engine::Vector2 center_offset_;
  foundation::SmoothTranslationConfig rotation_config_;
  engine::Vector2 current_velocity_;
  engine::Vector2 center_;
  bool rotate_clockwise_ = false;
  engine::Vector2 current_angular_velocity_;
};

}  // namespace quillmoor::weapons
