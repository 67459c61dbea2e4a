#pragma once
// Straight-segment grounds for tests: resolution 1 makes the curve's polyline exactly the given
// points.

#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/spline/bezier_curve.h"

namespace quillmoor::testing {

inline engine::BezierCurve MakeCurve(const std::vector<engine::Vector2>& points) {
  std::vector<engine::BezierControlPoint> controls;
  for (const auto& p : points) controls.push_back({{p.x, p.y, 0.0f}, {}, {}});
  engine::BezierCurve curve(std::move(controls), 1);
  curve.Initialize();
  return curve;
}

}  // namespace quillmoor::testing
