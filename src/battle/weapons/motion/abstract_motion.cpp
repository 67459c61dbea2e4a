/*
 * Splits a projectile's physics step into velocity, translation, position and rotation, each a
 * gate in front of an overridable Internal step. The stages pass data through members: velocity
 * feeds translation_, and the position stage adds translation_ to the transform. They therefore
 * have to run in that order within a step, and a translation corrected between those last two
 * stages is the one the object moves by.
 */
#include "battle/weapons/motion/abstract_motion.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/scene/transform.h"

namespace quillmoor::weapons {
namespace {
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;
}

float AbstractMotion::VelocityAngle() const {
  const engine::Vector2 velocity = Velocity();
  // From -180 to 180, counter-clockwise from the x axis: (0, 5) gives 90.
  return std::atan2(velocity.y, velocity.x) * kRadToDeg;
}

engine::Vector2 AbstractMotion::CalculateTranslation(engine::Vector2 targetVelocity) {
  return targetVelocity * static_cast<float>(engine::Time::GetFixedDeltaTime());
}

void AbstractMotion::Sleep() {
  if (is_sleeping_) return;
  // Set before the event, so a listener that calls Sleep again returns at once instead of
  // recursing.
  is_sleeping_ = true;
  velocity_ = engine::Vector2{};
  on_sleep_.Invoke();
}

void AbstractMotion::UpdateVelocity(float deltaTime) {
  if (is_active_ && !is_sleeping_) UpdateVelocityInternal(deltaTime);
}

void AbstractMotion::UpdateTranslation(float deltaTime) {
  if (is_active_ && !is_sleeping_ && enable_translation_) UpdateTranslationInternal(deltaTime);
}

void AbstractMotion::UpdatePosition(float deltaTime) {
  if (is_active_ && !is_sleeping_ && enable_translation_) UpdatePositionInternal(deltaTime);
}

void AbstractMotion::UpdateRotation(float deltaTime) {
  if (is_active_ && !is_sleeping_) UpdateRotationInternal(deltaTime);
}

void AbstractMotion::ResetRotation() { GetTransform().SetRotation(0.0f); }

void AbstractMotion::Initialize(const WeaponComponentData& /*data*/) {
  is_active_ = authored_is_active_;
  current_transform_ = &GetTransform();
}

void AbstractMotion::Deinitialize() {
  // The authored activity, not a fixed "on": a motion authored inactive (switched on by an
  // activator) must start the next use of the pooled weapon inactive again.
  is_active_ = authored_is_active_;
  // Set directly rather than through Sleep(), so the end of a use raises no sleep event.
  is_sleeping_ = true;
}

void AbstractMotion::UpdateTranslationInternal(float deltaTime) { translation_ = Velocity() * deltaTime; }

void AbstractMotion::UpdatePositionInternal(float /*deltaTime*/) {
  engine::Transform& transform = current_transform_ != nullptr ? *current_transform_ : GetTransform();
  transform.SetPosition(transform.GetPosition() + engine::Vector3{translation_.x, translation_.y, 0.0f});
}

void AbstractMotion::RotateUpAlong(engine::Vector2 up) {
  if (up.x == 0.0f && up.y == 0.0f) return;
  // An unrotated object's y axis already points at 90 degrees, hence the subtraction: up (0, 1)
  // gives 0 and (1, 0) gives -90.
  GetTransform().SetLocalRotation(std::atan2(up.y, up.x) * kRadToDeg - 90.0f);
}

}  // namespace quillmoor::weapons
