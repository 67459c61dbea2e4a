/*
 * Computes the battle's boxes from the curve's end points and the template's numbers, all as
 * centre and size. Level and visible boxes have fixed heights, while the terrain boxes hang from
 * the first control point.
 */
#include "battle/terrain/terrain_bounds_holder.h"

namespace quillmoor::terrain {
namespace {

struct CurveEnds {
  float x0 = 0.0f;
  float x1 = 0.0f;
  float y0 = 0.0f;
  float z0 = 0.0f;
};

// Relies on the control points running left to right; a curve without points gives zeros.
CurveEnds Ends(const engine::BezierCurve& curve) {
  if (curve.ControlPointCount() == 0) return {};
  const auto& first = curve.ControlPoints().front().position;
  return {first.x, curve.ControlPoints().back().position.x, first.y, first.z};
}

}  // namespace

foundation::Bounds TerrainBoundsHolder::FromCenterSize(const engine::Vector3& center, const engine::Vector3& size) {
  return {center - size * 0.5f, center + size * 0.5f};
}

foundation::Bounds TerrainBoundsHolder::GetTerrainBounds(const engine::BezierCurve& curve, float height) {
  if (curve.ControlPointCount() == 0) return {};
  const CurveEnds e = Ends(curve);
  // The top stays at the first point's height: with y0 = 5 and height 20 the centre is -5 and the
  // box spans -15 to 5.
  return FromCenterSize({e.x0 + (e.x1 - e.x0) / 2.0f, e.y0 - height / 2.0f, e.z0}, {e.x1 - e.x0, height, BoundsSizeZ});
}

TerrainBoundsHolder::TerrainBoundsHolder(const engine::BezierCurve& curve, float upperLevelBound,
                                         float motionSideOffset, float terrainHeight, float terrainBottomDigOffset,
                                         float visibleBottomOffset, float visibleShakeOffset)
    : motion_side_offset_(motionSideOffset) {
  const CurveEnds e = Ends(curve);
  const float h = terrainHeight;
  const float u = upperLevelBound;
  // Spans -h to u: with u = 30 and h = 20 the centre is 5 and the height 50.
  bounds_center_ = {(e.x0 + e.x1) / 2.0f, (u - h) / 2.0f, 0.0f};
  bounds_size_ = {e.x1 - e.x0, u + h, BoundsSizeZ};
  level_bounds_ = FromCenterSize(bounds_center_, bounds_size_);
  motion_bounds_ =
      FromCenterSize(bounds_center_, {bounds_size_.x - 2.0f * motionSideOffset, bounds_size_.y, bounds_size_.z});
  terrain_bounds_ = GetTerrainBounds(curve, h);
  // Same top as the terrain box, with the bottom raised by the dig offset.
  destructible_bounds_ = GetTerrainBounds(curve, h - terrainBottomDigOffset);
  const float visibleBottom = visibleBottomOffset - h;
  // The shake offset is taken off every side: with u = 30, h = 20, bottom offset 4 and shake 1, y
  // runs from -15 to 29.
  visible_bounds_ = FromCenterSize(
      {(e.x0 + e.x1) / 2.0f, (visibleBottom + u) / 2.0f, 0.0f},
      {e.x1 - e.x0 - 2.0f * visibleShakeOffset, u - visibleBottom - 2.0f * visibleShakeOffset, BoundsSizeZ});
}

}  // namespace quillmoor::terrain
