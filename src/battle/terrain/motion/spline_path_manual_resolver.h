#pragma once
// Seats a body at a ground position its owner sets, optionally clamped to the motion bounds, and
// tilts it to the ground on request. Driven by its owner; it does nothing before Initialize.

#include "battle/terrain/motion_resolver.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::terrain {

class SplinePathManualResolver : public engine::Component {
 public:
  static void Describe(engine::ComponentType<SplinePathManualResolver>& type);

  // Template values. An empty target moves this component's own object.
  engine::Handle<engine::Transform> targetTransform;
  bool autoRotate = true;
  bool clampPosition = true;

  // Places the body at the ground parameter and tilts it to the ground.
  void Initialize(float splineTf, float worldPositionZ, IMotionResolver& motionResolver);
  bool IsInitialized() const noexcept { return resolver_ != nullptr; }

  void SetPosition(float splinePosition);
  // Tilts the body to the ground at its spline position.
  void SetRotation();
  void SetRotation(float angle);
  // Re-seats the body at the ground under its X.
  void AutoAdjustPosition();
  // When AutoRotate: re-reads the spline position under the body's X and tilts to it (no move).
  void AutoAdjustRotation();

  bool AutoRotate() const noexcept { return autoRotate; }
  void SetAutoRotate(bool value) noexcept { autoRotate = value; }
  float SplinePosition() const noexcept { return spline_position_; }
  engine::Vector3 TargetTransformPosition() const;
  engine::Vector3 LastResolvedPosition() const noexcept { return resolved_position_; }

  // Inline: every sitting object's refresh listener asks it at every ground refresh.
  engine::Transform& Target() const {
    if (auto* target = targetTransform.Get()) return *target;
    // The component's own copy of its object's transform: no cold read of the object at a refresh.
    return GetTransform();
  }

 private:
  void SyncWorldPosition();
  float SplinePositionUnderTarget() const;

  IMotionResolver* resolver_ = nullptr;
  float spline_position_ = 0.0f;
  float world_position_z_ = 0.0f;
  engine::Vector3 resolved_position_;
};

}  // namespace quillmoor::terrain
