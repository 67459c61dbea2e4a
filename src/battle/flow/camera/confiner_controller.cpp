/*
 * Turns the visible bounds into one rectangle used for both kinds of confinement. Initialize has
 * to run first, since it stores the bounds and shapes the polygon; cameras with a 2D confiner then
 * point at that polygon, and other weapon cameras get the stored bounds as a box.
 */
#include "battle/flow/camera/confiner_controller.h"

#include "engine/scene/game_object.h"

namespace quillmoor::level {

void ConfinerController::Describe(engine::ComponentType<ConfinerController>& type) {
  type.Field("confinePolygonCollider2D", &ConfinerController::confinePolygonCollider2D);
}

void ConfinerController::Initialize(const foundation::Bounds& visibleBounds,
                                    const std::vector<engine::VirtualCamera*>& cameras) {
  collider_bounds_ = visibleBounds;
  if (auto* polygon = confinePolygonCollider2D.Get()) {
    const auto& lo = visibleBounds.min;
    const auto& hi = visibleBounds.max;
    // Bounds from (-10, -5) to (30, 15) give the corners (-10, -5), (-10, 15), (30, 15), (30, -5);
    // z is dropped.
    polygon->SetPath(0, {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}});
  }
  for (engine::VirtualCamera* camera : cameras) {
    if (camera == nullptr) continue;
    SetupCameraConfiner(camera->GetGameObject().GetComponent<engine::VirtualCameraConfiner2D>().get());
  }
}

void ConfinerController::SetupCameraConfiner(engine::VirtualCameraConfiner2D* confiner) {
  if (confiner == nullptr) return;
  confiner->boundingShape = confinePolygonCollider2D;
  // The polygon can be the same object with a new path, so the cache is invalidated even when the
  // handle has not changed.
  confiner->InvalidateCache();
}

void ConfinerController::SetupCameraConfiner(IWeaponCameraWrapper& wrapper) {
  if (engine::VirtualCamera* camera = wrapper.GetVirtualCamera()) {
    if (auto confiner = camera->GetGameObject().GetComponent<engine::VirtualCameraConfiner2D>()) {
      SetupCameraConfiner(confiner.get());
      return;
    }
  }
  wrapper.SetConfiner(collider_bounds_.min.XY(), collider_bounds_.max.XY());
}

}  // namespace quillmoor::level
