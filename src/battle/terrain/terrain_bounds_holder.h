#pragma once
// The battle's five boxes, derived once from the authored curve's first and last control points
// and the terrain template's numbers: level, motion (settable), terrain, destructible terrain and
// visible.

#include "engine/spline/bezier_curve.h"
#include "foundation/components/transform_extensions.h"

namespace quillmoor::terrain {

class TerrainBoundsHolder {
 public:
  static constexpr float BoundsSizeZ = 100.0f;

  TerrainBoundsHolder(const engine::BezierCurve& curve, float upperLevelBound, float motionSideOffset,
                      float terrainHeight, float terrainBottomDigOffset, float visibleBottomOffset,
                      float visibleShakeOffset);

  // The column from the first control point's height down by `height`; an empty box at the
  // origin for a curve without control points.
  static foundation::Bounds GetTerrainBounds(const engine::BezierCurve& curve, float height);
  static foundation::Bounds FromCenterSize(const engine::Vector3& center, const engine::Vector3& size);

  const engine::Vector3& BoundsCenter() const noexcept { return bounds_center_; }
  const engine::Vector3& BoundsSize() const noexcept { return bounds_size_; }
  const foundation::Bounds& LevelBounds() const noexcept { return level_bounds_; }
  const foundation::Bounds& MotionBounds() const noexcept { return motion_bounds_; }
  void SetMotionBounds(const foundation::Bounds& bounds) noexcept { motion_bounds_ = bounds; }
  const foundation::Bounds& TerrainBounds() const noexcept { return terrain_bounds_; }
  const foundation::Bounds& DestructibleTerrainBounds() const noexcept { return destructible_bounds_; }
  const foundation::Bounds& VisibleBounds() const noexcept { return visible_bounds_; }
  float MotionSideOffset() const noexcept { return motion_side_offset_; }

 private:
  engine::Vector3 bounds_center_;
  engine::Vector3 bounds_size_;
  foundation::Bounds level_bounds_;
  foundation::Bounds motion_bounds_;
  foundation::Bounds terrain_bounds_;
  foundation::Bounds destructible_bounds_;
  foundation::Bounds visible_bounds_;
  float motion_side_offset_;
};

}  // namespace quillmoor::terrain
