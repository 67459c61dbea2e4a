#pragma once
// Grounds and a plain fixed-step flight for the motion and aim tests.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "battle/terrain/terrain_spline.h"
#include "engine/core/math.h"
#include "engine/spline/bezier_curve.h"
#include "support/curves.h"

namespace quillmoor::weapons::testing {

using quillmoor::testing::MakeCurve;

// A ground and the curve it was sampled from (0.25 apart, as in a battle).
struct Ground {
  explicit Ground(const std::vector<engine::Vector2>& points) : curve(MakeCurve(points)), spline(curve, 0.25f) {}
  float HeightAt(float x) const { return spline.GetPositionOnSplineFromPositionX(x).y; }

  engine::BezierCurve curve;
  terrain::TerrainSpline spline;
};

constexpr float kStep = 0.02f;

// A point's flight from `start` at `velocity`, integrating velocity then position each fixed step
// as the motions do, until it goes below the ground, leaves the ground's ends or `maxTime` passes.
struct Flight {
  std::optional<engine::Vector2> landing;  // first position below the ground
  float closest = 1e9f;                    // nearest approach to the target on the way
};

inline Flight Fly(const Ground& ground, engine::Vector2 start, engine::Vector2 velocity, engine::Vector2 acceleration,
                  engine::Vector2 target, float maxTime = 30.0f) {
  const auto& points = ground.spline.SplinePoints();
  const float left = points.front().Position.x;
  const float right = points.back().Position.x;
  Flight flight;
  engine::Vector2 position = start;
  for (float t = 0.0f; t < maxTime; t += kStep) {
    velocity += acceleration * kStep;
    position += velocity * kStep;
    flight.closest = std::min(flight.closest, (position - target).Magnitude());
    if (position.x < left || position.x > right) break;
    if (position.y < ground.HeightAt(position.x)) {
      flight.landing = position;
      break;
    }
  }
  return flight;
}

inline float AngleOf(engine::Vector2 v) { return std::atan2(v.y, v.x) * 180.0f / 3.14159265358979f; }

}  // namespace quillmoor::weapons::testing
