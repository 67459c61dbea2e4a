/*
 * Runs one sweep per physics step for a weapon that moves without a physics body.
 * CustomFixedUpdate leads to DetectCollisions, which calls the shape's CastTest, passes the raw
 * hits through the filter and raises the event with what is left. Both shapes take start,
 * direction and length from MakeSweep and differ only in the collider and the angle. Initialize
 * and Deinitialize bracket a use and must be paired, because the second restores the active state
 * the first saved.
 */
#include "battle/weapons/combat/cast_collision_detection.h"

#include "battle/weapons/combat/combat_math.h"
#include "battle/weapons/combat/friendly_fire.h"
#include "engine/physics/physics_world.h"

namespace quillmoor::weapons {

IMotion* CastCollisionDetection::Motion() const {
  engine::Component* component = motion_.Get();
  if (component == nullptr) return nullptr;
  const std::type_info& type = typeid(*component);
  // The type is compared along with the address because a new component can be created where a
  // destroyed one lay. A failed cast is remembered too, as null.
  if (component != cast_from_ || &type != cast_type_) {
    cast_motion_ = dynamic_cast<IMotion*>(component);
    cast_from_ = component;
    cast_type_ = &type;
  }
  return cast_motion_;
}

void CastCollisionDetection::Initialize(const WeaponComponentData& data) {
  initial_active_state_ = is_active_;
  unfiltered_collision_results_.clear();
  collision_results_.clear();
  number_of_collision_results_ = 0;
  current_transform_ = &GetTransform();

  std::vector<engine::Collider2D*> colliders;
  IShooter* shooter = data.ShotData ? data.ShotData->Shooter() : nullptr;
  const auto addColliders = [&colliders](const IShooter& owner) {
    for (auto* collider : owner.Colliders())
      if (collider != nullptr) colliders.push_back(collider);
  };
  if (IsFriendlyFireEnabled()) {
    if (shooter != nullptr) addColliders(*shooter);
  } else {
    // Tracks whether the team list already holds the shooter, so that its colliders are not added
    // twice; a shooter outside the list is added after the loop.
    bool shooterListed = false;
    for (const auto& teamShooter : data.TeamShooters) {
      if (!teamShooter) continue;
      shooterListed = shooterListed || teamShooter.get() == shooter;
      addColliders(*teamShooter);
    }
    if (shooter != nullptr && !shooterListed) addColliders(*shooter);
  }
  collision_detection_filter_.Initialize(colliders);
}

void CastCollisionDetection::CustomFixedUpdate(float fixedDeltaTime) {
  if (is_active_) DetectCollisions(fixedDeltaTime);
}

void CastCollisionDetection::Deinitialize() {
  is_active_ = initial_active_state_;
  unfiltered_collision_results_.clear();
  collision_results_.clear();
  number_of_collision_results_ = 0;
  collision_detection_filter_.Deinitialize();
}

void CastCollisionDetection::DetectCollisions(float deltaTime) {
  const int count = CastTest();
  // Runs with zero hits as well: the filter counts its timeout here and treats the first call of a
  // use as the launch.
  collision_detection_filter_.FilterCollisionResults(unfiltered_collision_results_, count, deltaTime,
                                                     collision_results_);
  number_of_collision_results_ = static_cast<int>(collision_results_.size());
  // The event data points at the member list, which the next detection overwrites; a listener that
  // needs the hits later has to copy them.
  if (number_of_collision_results_ > 0) on_collided_.Invoke(CollisionData{&collision_results_});
}

CastCollisionDetection::Sweep CastCollisionDetection::MakeSweep(engine::Vector2 offset) const {
  Sweep sweep;
  const engine::Vector3 position = CurrentTransform().GetPosition();
  sweep.origin = engine::Vector2{position.x, position.y} + offset;
  const IMotion* motion = Motion();
  if (motion == nullptr) {
    // Without a motion the distance stays 0, so the shape is tested where it stands and the
    // direction is only a unit placeholder.
    sweep.direction = {1.0f, 0.0f};
    return sweep;
  }
  sweep.direction = combat_detail::Normalized(motion->Velocity());
  // Direction prefers velocity, then translation, then the x axis, while the length comes from
  // translation alone. With zero velocity and a translation of (3, 4), the sweep goes along (0.6,
  // 0.8) for 5 units.
  if (sweep.direction == engine::Vector2::Zero()) sweep.direction = combat_detail::Normalized(motion->Translation());
  if (sweep.direction == engine::Vector2::Zero()) sweep.direction = {1.0f, 0.0f};
  sweep.distance = combat_detail::Length(motion->Translation());
  return sweep;
}

void CircleCastCollisionDetection::Describe(engine::ComponentType<CircleCastCollisionDetection>& type) {
  DescribeCommon(type);
  type.Field("circleCollider", &CircleCastCollisionDetection::circle_collider_);
}

int CircleCastCollisionDetection::CastTest() {
  // Read, not locked: nothing in a cast destroys a component.
  const auto* collider = circle_collider_.Get();
  if (collider == nullptr) {
    unfiltered_collision_results_.clear();
    return 0;
  }
  const Sweep sweep = MakeSweep(collider->GetOffset());
  return engine::PhysicsWorld::CircleCastAll(sweep.origin, collider->GetRadius(), sweep.direction, sweep.distance,
                                             ContactFilter(), unfiltered_collision_results_, collider);
}

void BoxCastCollisionDetection::Describe(engine::ComponentType<BoxCastCollisionDetection>& type) {
  DescribeCommon(type);
  type.Field("boxCollider", &BoxCastCollisionDetection::box_collider_);
}

int BoxCastCollisionDetection::CastTest() {
  // Read, not locked: nothing in a cast destroys a component.
  const auto* collider = box_collider_.Get();
  if (collider == nullptr) {
    unfiltered_collision_results_.clear();
    return 0;
  }
  const Sweep sweep = MakeSweep(collider->GetOffset());
  const IMotion* motion = Motion();
  // The box is turned to the angle of flight rather than to the transform's rotation; without a
  // motion it stays unrotated.
  const float angle = motion != nullptr ? motion->VelocityAngle() : 0.0f;
  return engine::PhysicsWorld::BoxCastAll(sweep.origin, collider->GetSize(), angle, sweep.direction, sweep.distance,
                                          ContactFilter(), unfiltered_collision_results_, collider);
}

}  // namespace quillmoor::weapons
