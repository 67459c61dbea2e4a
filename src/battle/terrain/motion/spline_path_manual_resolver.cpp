/*
 * Keeps a distance along the ground and turns it into a world position and tilt through the
 * resolver. The owner sets that distance directly, or the AutoAdjust methods read it back from
 * where the target stands. The resolver is held by plain pointer, so it must outlive its use here.
 */
#include "battle/terrain/motion/spline_path_manual_resolver.h"

namespace quillmoor::terrain {

void SplinePathManualResolver::Initialize(float splineTf, float worldPositionZ, IMotionResolver& motionResolver) {
  resolver_ = &motionResolver;
  world_position_z_ = worldPositionZ;
  spline_position_ = resolver_->GetSplinePosition(splineTf);
  SyncWorldPosition();
  SetRotation();
}

engine::Vector3 SplinePathManualResolver::TargetTransformPosition() const { return Target().GetPosition(); }

void SplinePathManualResolver::SyncWorldPosition() {
  // The clamped value is stored back, so SplinePosition() agrees with where the body stands.
  if (clampPosition) spline_position_ = resolver_->ClampPosition(spline_position_);
  resolved_position_ = resolver_->ResolvePosition(spline_position_, world_position_z_);
  Target().SetPosition(resolved_position_);
}

float SplinePathManualResolver::SplinePositionUnderTarget() const {
  return resolver_->GetSplinePosition(resolver_->GetSplineTF(Target().GetPosition()));
}

void SplinePathManualResolver::SetPosition(float splinePosition) {
  spline_position_ = splinePosition;
  if (resolver_ != nullptr) SyncWorldPosition();
}

void SplinePathManualResolver::SetRotation() {
  if (resolver_ == nullptr) return;
  SetRotation(resolver_->ResolveRotation(spline_position_));
}

// Needs no resolver, so it also works before Initialize.
void SplinePathManualResolver::SetRotation(float angle) { Target().SetLocalRotation(angle); }

void SplinePathManualResolver::AutoAdjustPosition() {
  if (resolver_ == nullptr) return;
  spline_position_ = SplinePositionUnderTarget();
  SyncWorldPosition();
}

void SplinePathManualResolver::AutoAdjustRotation() {
  if (resolver_ == nullptr || !autoRotate) return;
  // The stored distance changes here without clamping or moving the body.
  spline_position_ = SplinePositionUnderTarget();
  SetRotation();
}

}  // namespace quillmoor::terrain
