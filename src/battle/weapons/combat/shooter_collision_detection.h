#pragma once
// Reports when the shooting vehicle itself touches something, for weapons that turn the vehicle
// into the projectile: the shot's shooter must have exactly one collider, a polygon; while the
// weapon is in use the detector overlaps that polygon with its filter every physics step (through
// the updater service) and raises "onCollided" in each step in which anything other than the
// ignored colliders overlaps. Scene file type "ShooterCollisionDetection", fields
// "contactFilter", "onCollided". Main thread only.

#include <memory>
#include <stdexcept>
#include <vector>

#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/wired_event.h"

namespace quillmoor::weapons {

class ShooterCollisionDetection : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<ShooterCollisionDetection>& type);

  // Throws std::runtime_error "Shooter must have one collider" / "Shooter must have polygon
  // collider".
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;

  // One physics step's check (the updater calls it while watching).
  void DetectCollisions();
  bool IsWatching() const noexcept { return watched_ != nullptr; }

  void AddIgnoredCollider(engine::Collider2D* collider) { ignored_colliders_.push_back(collider); }
  engine::ContactFilter2D& ContactFilter() noexcept { return contact_filter_; }
  engine::WiredEvent& OnCollided() noexcept { return on_collided_; }

 private:
  class StepListener;

  engine::ContactFilter2D contact_filter_;
  engine::WiredEvent on_collided_;
  engine::PolygonCollider2D* watched_ = nullptr;
  std::shared_ptr<engine::Object> watched_life_;
  std::vector<engine::Collider2D*> ignored_colliders_;
  std::vector<engine::Collider2D*> overlap_results_;
  std::shared_ptr<StepListener> listener_;
};

}  // namespace quillmoor::weapons
