#pragma once
// Straight-segment grounds for the terrain tests: resolution 1 makes the curve's polyline exactly
// the given points.

#include <vector>

#include "engine/spline/bezier_curve.h"

namespace quillmoor::terrain::testing {

inline engine::BezierCurve MakeCurve(const std::vector<engine::Vector2>& points) {
  std::vector<engine::BezierControlPoint> controls;
  for (const auto& p : points) controls.push_back({{p.x, p.y, 0.0f}, {}, {}});
  engine::BezierCurve curve(std::move(controls), 1);
  curve.Initialize();
  return curve;
}

// A flat ground from x = 0 to `width` at height `y`.
inline engine::BezierCurve FlatCurve(float width, float y = 0.0f) { return MakeCurve({{0.0f, y}, {width, y}}); }

}  // namespace quillmoor::terrain::testing
