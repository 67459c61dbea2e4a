#pragma once
// Keeps every battle camera inside the level's visible bounds: the bounds become path 0 of the
// confiner polygon, and every virtual camera with a 2D confiner is pointed at it.
//
// Component type "ConfinerController": "confinePolygonCollider2D" (a ConfinerShape2D). Main thread only.

#include <vector>

#include "battle/level/weapon_camera_controller.h"
#include "engine/core/object.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/components/transform_extensions.h"

namespace quillmoor::level {

class ConfinerController : public engine::Component {
 public:
  static void Describe(engine::ComponentType<ConfinerController>& type);

  // Stores the bounds, sets the polygon to their rectangle and confines every camera that has a
  // 2D confiner (the others are skipped).
  void Initialize(const foundation::Bounds& visibleBounds, const std::vector<engine::VirtualCamera*>& cameras);
  // Points one confiner at the polygon; a missing one is ignored.
  void SetupCameraConfiner(engine::VirtualCameraConfiner2D* confiner);
  // A weapon camera: its 2D confiner when it has one, else its box confiner on the bounds.
  void SetupCameraConfiner(IWeaponCameraWrapper& wrapper);

  const foundation::Bounds& ColliderBounds() const noexcept { return collider_bounds_; }
  engine::ConfinerShape2D* Polygon() const noexcept { return confinePolygonCollider2D.Get(); }

  engine::Handle<engine::ConfinerShape2D> confinePolygonCollider2D;

 private:
  foundation::Bounds collider_bounds_;
};

}  // namespace quillmoor::level
