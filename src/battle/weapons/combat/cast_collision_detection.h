#pragma once
// Projectiles are not physics bodies: in every physics step a cast detection sweeps the weapon's
// cast shape along the translation its motion is about to apply (before anything moves), filters
// the hits (the shooter's colliders, colliders overlapped at launch) and hands the rest, nearest
// first, to its wired "onCollided" event. Resolvers listen to it. Main thread only.
//
// File fields: "motion" (a component implementing IMotion), "isActive" (true), "contactFilter",
// "collisionDetectionFilter" (see CollisionDetectionFilter), "onCollided" (listeners taking
// CollisionData: "ResolveCollisions" of a resolver); the circle form adds "circleCollider", the
// box form "boxCollider" (their offset and radius / size give the cast shape).

#include <memory>
#include <typeinfo>
#include <vector>

#include "battle/weapons/combat/collision_detection_filter.h"
#include "battle/weapons/core/motion_interface.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "battle/weapons/core/wired_argument_event.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

using EngineEventWithCollisionData = WiredArgumentEvent<CollisionData>;

class CastCollisionDetection : public engine::Component,
                               public IInitializable,
                               public IFixedUpdatable,
                               public IActivatable,
                               public IDeinitializable,
                               public ICastCollisionDetection {
 public:
  static constexpr int DependenciesPropertyOrder = 0;
  static constexpr int ParamsPropertyOrder = 1;
  static constexpr int EventsPropertyOrder = 2;

  template <class T>
  static void DescribeCommon(engine::ComponentType<T>& type) {
    type.Field("motion", &CastCollisionDetection::motion_)
        .Field("isActive", &CastCollisionDetection::is_active_)
        .Field("contactFilter", &CastCollisionDetection::contact_filter_)
        .Field("collisionDetectionFilter", &CastCollisionDetection::collision_detection_filter_)
        .Field("onCollided", &CastCollisionDetection::on_collided_)
        .Operation("SetIsActive", &CastCollisionDetection::SetIsActive);
  }

  // Remembers the active state, makes the hit lists and hands the filter the colliders to skip:
  // with friendly fire on, the shot's shooter's; otherwise those of every shooter of the acting
  // team (and the shot's shooter, should it not be among them).
  void Initialize(const WeaponComponentData& data) override;
  void CustomFixedUpdate(float fixedDeltaTime) override;
  void Deinitialize() override;

  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override { is_active_ = value; }
  bool IgnoreShooterCollider() const override { return collision_detection_filter_.IgnoreShooterCollider(); }
  void SetIgnoreShooterCollider(bool value) override { collision_detection_filter_.SetIgnoreShooterCollider(value); }

  // One detection step: cast, filter, raise onCollided when a hit is left.
  void DetectCollisions(float deltaTime);

  IMotion* Motion() const;
  void SetMotion(const std::shared_ptr<engine::Component>& motion) { motion_ = motion; }
  CollisionDetectionFilter& Filter() noexcept { return collision_detection_filter_; }
  engine::ContactFilter2D& ContactFilter() noexcept { return contact_filter_; }
  EngineEventWithCollisionData& OnCollided() noexcept { return on_collided_; }
  const std::vector<engine::RaycastHit2D>& CollisionResults() const noexcept { return collision_results_; }
  int NumberOfCollisionResults() const noexcept { return number_of_collision_results_; }
  engine::Transform& CurrentTransform() const { return current_transform_ ? *current_transform_ : GetTransform(); }

 protected:
  // Sweeps the shape into unfiltered results, less the collider that gives the shape (it is in the
  // world too, and never a hit); answers the number of hits.
  virtual int CastTest() = 0;

  // The cast's start, direction (unit) and length for this step.
  struct Sweep {
    engine::Vector2 origin;
    engine::Vector2 direction;
    float distance = 0.0f;
  };
  Sweep MakeSweep(engine::Vector2 offset) const;

  std::vector<engine::RaycastHit2D> unfiltered_collision_results_;

 private:
  engine::Handle<engine::Component> motion_;
  // The motion's last cross-cast, by the object and its type: the cast costs more than the sweep
  // it serves, every step. The same object of the same type always casts the same.
  mutable const engine::Component* cast_from_ = nullptr;
  mutable const std::type_info* cast_type_ = nullptr;
  mutable IMotion* cast_motion_ = nullptr;
  bool is_active_ = true;
  engine::ContactFilter2D contact_filter_;
  CollisionDetectionFilter collision_detection_filter_;
  EngineEventWithCollisionData on_collided_;
  std::vector<engine::RaycastHit2D> collision_results_;
  int number_of_collision_results_ = 0;
  bool initial_active_state_ = true;
  engine::Transform* current_transform_ = nullptr;
};

class CircleCastCollisionDetection final : public CastCollisionDetection {
 public:
  static void Describe(engine::ComponentType<CircleCastCollisionDetection>& type);
  void SetCircleCollider(const std::shared_ptr<engine::CircleCollider2D>& collider) { circle_collider_ = collider; }

 protected:
  int CastTest() override;

 private:
  engine::Handle<engine::CircleCollider2D> circle_collider_;
};

class BoxCastCollisionDetection final : public CastCollisionDetection {
 public:
  static void Describe(engine::ComponentType<BoxCastCollisionDetection>& type);
  void SetBoxCollider(const std::shared_ptr<engine::BoxCollider2D>& collider) { box_collider_ = collider; }

 protected:
  int CastTest() override;

 private:
  engine::Handle<engine::BoxCollider2D> box_collider_;
};

}  // namespace quillmoor::weapons
