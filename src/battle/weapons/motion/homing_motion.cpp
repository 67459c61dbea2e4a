/*
 * Steers a missile by changing only the direction of its velocity. Initialize turns the payload
 * into a target object, Launch sets the starting velocity, and each velocity step adds gravity and
 * wind before bending the course toward the target. The angular velocity carries over between
 * steps as the state of the smoothing, so a new flight has to begin with it at zero.
 */
#include "battle/weapons/motion/homing_motion.h"

#include <typeinfo>

#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "engine/core/format.h"
#include "engine/scene/transform.h"

namespace quillmoor::weapons {
namespace {

// Shorter than 1e-12 gives the zero vector instead of a division by almost nothing; (3, 4) gives
// (0.6, 0.8).
engine::Vector2 Unit(engine::Vector2 v) {
  const float length = v.Magnitude();
  return length > 1e-12f ? v / length : engine::Vector2{};
}

}  // namespace

void HomingMotion::Describe(engine::ComponentType<HomingMotion>& type) {
  DescribeArc(type);
  type.Field("rotationConfig", &HomingMotion::rotation_config_);
}

void HomingMotion::Initialize(const WeaponComponentData& data) {
  ArcMotion::Initialize(data);
  target_.reset();
  current_angular_velocity_ = {};
  const IPayload* payload = data.ShotData ? data.ShotData->CurrentIteration().Payload().get() : nullptr;
  if (const auto* colliderPayload = dynamic_cast<const ColliderPayload*>(payload)) {
    // A collider payload without a collider does not return here and ends in the exception below.
    if (engine::Collider2D* collider = colliderPayload->TargetCollider()) {
      target_ =
          std::make_unique<ColliderTarget>(std::static_pointer_cast<engine::Collider2D>(collider->shared_from_this()));
      return;
    }
  } else if (const auto* positionPayload = dynamic_cast<const PositionPayload*>(payload)) {
    target_ = std::make_unique<HomingTarget>(positionPayload->Position());
    return;
  }
  const std::string typeName = payload != nullptr ? typeid(*payload).name() : "null";
  throw WeaponException(engine::Format("Can't process passed payload: {0}", typeName));
}

void HomingMotion::Deinitialize() {
  if (target_) target_->Dispose();
  target_.reset();
  ArcMotion::Deinitialize();
}

TrajectoryViewType HomingMotion::TrajectoryViewType() const { throw WeaponException("Motion is not predictable"); }

void HomingMotion::Launch(engine::Vector2 direction) {
  WakeUp();
  velocity_ = direction * max_speed_;
  if (enable_velocity_rotation_) RotateUpAlong(velocity_);
}

void HomingMotion::UpdateVelocityInternal(float deltaTime) {
  velocity_ += (gravity_ + WindVector()) * deltaTime;
  if (!target_) return;
  // Measured after gravity and wind, so the turn neither adds nor loses speed: (3, 4) turned
  // straight up becomes (0, 5).
  const float speed = velocity_.Magnitude();
  const engine::Vector3 own = GetTransform().GetPosition();
  const engine::Vector2 toTarget = target_->Position() - engine::Vector2{own.x, own.y};
  const engine::Vector2 turned = foundation::SmoothTranslationHelper::CalculateDirection(
      Unit(velocity_), rotation_config_, Unit(toTarget), deltaTime, current_angular_velocity_);
  // Exactly opposite directions damp through zero: keep the course for that step.
  if (turned.Magnitude() > 1e-6f) velocity_ = Unit(turned) * speed;
}

void HomingMotion::UpdateRotationInternal(float /*deltaTime*/) {
  if (enable_velocity_rotation_) RotateUpAlong(velocity_);
}

}  // namespace quillmoor::weapons
