/*
 * Steers a shot around a loop by chasing a point on a circle fixed at launch. Launch sets the
 * velocity, centre and turning sense that each later update reads, so it must come first; an
 * update changes the heading and keeps the speed.
 */
#include "battle/weapons/motion/backflip_motion.h"

#include "engine/scene/transform.h"

namespace quillmoor::weapons {
namespace {

using engine::Vector2;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

Vector2 Unit(Vector2 v) {
  const float length = v.Magnitude();
  return length > 1e-12f ? v / length : Vector2{};
}

Vector2 Reflect(Vector2 v, Vector2 normal) { return v - normal * (2.0f * Dot(v, normal)); }

}  // namespace

void BackflipMotion::Describe(engine::ComponentType<BackflipMotion>& type) {
  DescribeArc(type);
  type.Field("radius", &BackflipMotion::radius_, engine::kNonNegative)
      .Field("centerOffset", &BackflipMotion::center_offset_)
      .Field("rotationConfig", &BackflipMotion::rotation_config_);
}

void BackflipMotion::Launch(Vector2 direction) {
  current_velocity_ = direction * max_speed_;
  current_angular_velocity_ = Vector2{};
  const float side = current_velocity_.x < 0.0f ? -1.0f : 1.0f;
  rotate_clockwise_ = side < 0.0f;
  const Vector2 p = GetTransform().GetPosition().XY();
  // The x offset is mirrored with the side: radius 10 and offset (2, 0), launched left from (0,
  // 0), give (-12, 10).
  center_ = Vector2{p.x + side * (radius_ + center_offset_.x), p.y + radius_ + center_offset_.y};
  WakeUp();
  if (enable_velocity_rotation_) RotateUpAlong(current_velocity_);
}

void BackflipMotion::Sleep() {
  // Read before the base call changes it; a velocity queued while already asleep survives.
  const bool wasAwake = !IsSleeping();
  ArcMotion::Sleep();
  if (wasAwake) current_velocity_ = Vector2{};
}

void BackflipMotion::UpdateVelocityInternal(float deltaTime) {
  ArcMotion::UpdateVelocityInternal(deltaTime);

  const float speed = current_velocity_.Magnitude();
  const engine::Transform& transform = current_transform_ != nullptr ? *current_transform_ : GetTransform();
  const Vector2 p = transform.GetPosition().XY();
  const Vector2 n = Unit(center_ - p);
  Vector2 v = current_velocity_;
  const Vector2 unitV = Unit(v);
  // Reverses only the part across n: n (1, 0) and v (3, -4) give (3, 4).
  if (rotate_clockwise_ && n.x * unitV.y - n.y * unitV.x < 0.0f) v = -Reflect(v, n);
  const Vector2 d = Unit(v);
  // Outward direction plus heading picks a point ahead: directly below the centre, heading right,
  // e is about (0.71, -0.71), an eighth of a turn on.
  const Vector2 e = Unit(d - Unit(center_ - (p + v * deltaTime)));
  const Vector2 targetDirection = (center_ + e * radius_) - p;
  const Vector2 turned = foundation::SmoothTranslationHelper::CalculateDirection(d, rotation_config_, targetDirection,
                                                                                 deltaTime, current_angular_velocity_);
  current_velocity_ = Unit(turned) * speed;
}

}  // namespace quillmoor::weapons
