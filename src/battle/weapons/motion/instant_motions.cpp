/*
 * Moves weapons that have no flight path of their own. The following motion measures its target's
 * movement in the velocity step and copies its position in the position step, while the instant
 * motions do all their moving in Launch, through the Place hook. Calls that make no sense for a
 * motion throw a WeaponException or do nothing. The follower holds its target through a handle
 * that is locked at each use, so the target may disappear in mid-flight.
 */
#include "battle/weapons/motion/instant_motions.h"

#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "battle/weapons/motion/arc_trajectory.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {

// ---- FollowTransformMotion

void FollowTransformMotion::Describe(engine::ComponentType<FollowTransformMotion>& type) { DescribeMotion(type); }

void FollowTransformMotion::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  max_speed_ = settings.MaxSpeed();
}

// A payload that is missing or carries no collider is accepted, unlike in the homing motion: the
// target stays empty and the update steps leave the weapon where it is.
void FollowTransformMotion::Initialize(const WeaponComponentData& data) {
  AbstractMotion::Initialize(data);
  target_.Reset();
  const IPayload* payload = data.ShotData ? data.ShotData->CurrentIteration().Payload().get() : nullptr;
  if (const auto* colliderPayload = dynamic_cast<const ColliderPayload*>(payload)) {
    if (engine::Collider2D* collider = colliderPayload->TargetCollider()) {
      target_ = collider->GetGameObjectPtr();
      // The first step measures from here.
      last_target_position_ = collider->GetTransform().GetPosition();
    }
  }
}

void FollowTransformMotion::Deinitialize() {
  target_.Reset();
  AbstractMotion::Deinitialize();
}

// Null once the target object is gone, or when there never was one; callers have to test it every
// time.
engine::Transform* FollowTransformMotion::TargetTransform() const {
  const auto object = target_.Lock();
  return object ? &object->GetTransform() : nullptr;
}

TrajectoryViewType FollowTransformMotion::TrajectoryViewType() const {
  throw WeaponException("Motion is not predictable");
}

void FollowTransformMotion::Launch(engine::Vector2 /*direction*/) { WakeUp(); }

void FollowTransformMotion::QueueVelocityChange(engine::Vector2 /*newVelocity*/) {
  throw WeaponException("Follow transform motion can't change velocity");
}

void FollowTransformMotion::CorrectTranslation(engine::Vector2 /*newTranslation*/) {
  throw WeaponException("Follow transform has fixed translation");
}

engine::Vector3 FollowTransformMotion::PredictTrajectoryAtTime(float, engine::Vector2, engine::Vector2) const {
  throw WeaponException("Follow transform motion is not predictable");
}

bool FollowTransformMotion::TryGetAimVector(const ITeamMember& /*shooter*/, engine::Vector2 tankNormal,
                                            engine::Vector2 startPosition, engine::Vector2 targetPosition,
                                            terrain::TerrainSpline& terrainSpline,
                                            std::optional<float> minAngleOverride, engine::Vector2 /*additionalForce*/,
                                            engine::Vector2& aimVector, float& trajectoryLength) {
  // The aim is that of an arc flown at max_speed_, with zero passed for the additional force. That
  // speed serves only aiming and InitialSpeed; once launched, the weapon moves as its target does.
  return ArcTrajectory::TryGetAimVector(terrainSpline, minAngleOverride, max_speed_, Gravity(), tankNormal,
                                        startPosition, targetPosition, {}, aimVector, trajectoryLength);
}

void FollowTransformMotion::UpdateVelocityInternal(float deltaTime) {
  engine::Transform* target = TargetTransform();
  // Returning before the division also leaves the stored position alone, so movement during a step
  // of zero length is counted in the next one. With the target gone, the last velocity remains.
  if (target == nullptr || deltaTime <= 0.0f) return;
  const engine::Vector3 now = target->GetPosition();
  // A target that went from x = 2 to x = 3 in 0.02 seconds gives a velocity of 50 along x.
  velocity_ = (now - last_target_position_).XY() / deltaTime;
  last_target_position_ = now;
}

void FollowTransformMotion::UpdatePositionInternal(float /*deltaTime*/) {
  engine::Transform* target = TargetTransform();
  if (target == nullptr) return;
  engine::Transform& own = GetTransform();
  const engine::Vector3 at = target->GetPosition();
  // Only x and y come from the target; the weapon keeps its own depth.
  own.SetPosition({at.x, at.y, own.GetPosition().z});
}

// ---- Instant hits

engine::Vector2 InstantHitMotion::CalculateTranslation(engine::Vector2 /*targetVelocity*/) {
  throw WeaponException("Instant hit motion has no translation");
}

void InstantHitMotion::Initialize(const WeaponComponentData& data) {
  AbstractMotion::Initialize(data);
  // The translation and position updates of this class throw, which is why translation is switched
  // off before the motion can be woken.
  SetEnableTranslation(false);
}

// The order matters to the wired listeners: one that sets the contact target during the first
// event still decides where Place puts the weapon, while listeners of the second find it placed
// and awake. The direction has no influence.
void InstantHitMotion::Launch(engine::Vector2 /*direction*/) {
  on_pre_launch_.Invoke();
  Place();
  WakeUp();
  on_launch_.Invoke();
}

void InstantHitMotion::UpdateTranslationInternal(float) {
  throw WeaponException("Instant hit motion can't update translation");
}

void InstantHitMotion::UpdatePositionInternal(float) {
  throw WeaponException("Instant hit motion can't update position");
}

void TeleportMotion::Describe(engine::ComponentType<TeleportMotion>& type) { DescribeInstant(type); }

void TeleportMotion::Initialize(const WeaponComponentData& data) {
  InstantHitMotion::Initialize(data);
  // Until a contact is wired in, the weapon appears where it was made.
  target_spawn_position_ = GetTransform().GetPosition();
}

// Only stores the point, at depth 0; the weapon moves there when Launch calls Place, so a contact
// set after that does not shift it.
void TeleportMotion::SetContactTarget(const ContactData& contactData) {
  target_spawn_position_ = {contactData.Point().x, contactData.Point().y, 0.0f};
}

void TeleportMotion::Place() { GetTransform().SetPosition(target_spawn_position_); }

bool TeleportMotion::TryGetAimVector(const ITeamMember&, engine::Vector2 /*tankNormal*/, engine::Vector2 startPosition,
                                     engine::Vector2 targetPosition, terrain::TerrainSpline&, std::optional<float>,
                                     engine::Vector2, engine::Vector2& aimVector, float& trajectoryLength) {
  const engine::Vector2 toTarget = targetPosition - startPosition;
  const float length = toTarget.Magnitude();
  // The aim is the straight direction to the target, whatever the ground between: an offset of (3,
  // 4) gives (0.6, 0.8). When start and target coincide there is no direction, and straight up is
  // used.
  aimVector = length > 1e-12f ? toTarget / length : engine::Vector2{0.0f, 1.0f};
  trajectoryLength = 0.0f;
  return true;
}

void DummyMotion::Describe(engine::ComponentType<DummyMotion>& type) { DescribeInstant(type); }

bool DummyMotion::TryGetAimVector(const ITeamMember&, engine::Vector2, engine::Vector2, engine::Vector2,
                                  terrain::TerrainSpline&, std::optional<float>, engine::Vector2,
                                  engine::Vector2& aimVector, float& trajectoryLength) {
  // Success comes with a zero vector, so a caller must not expect a unit direction from this
  // motion.
  aimVector = {};
  trajectoryLength = 0.0f;
  return true;
}

}  // namespace quillmoor::weapons
