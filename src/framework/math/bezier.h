#pragma once
// Bezier points and curves in 3D. A curve of n points samples t = k / n for k = 1 .. n: the
// start itself is left out and the last point is the end.

#include <vector>

#include "engine/core/math.h"

namespace quillmoor::framework {

class Bezier {
 public:
  using Vector3 = engine::Vector3;

  static Vector3 GetLinearPoint(Vector3 start, Vector3 end, float t);
  static Vector3 GetQuadraticPoint(Vector3 start, Vector3 end, Vector3 pivot, float t);
  static Vector3 GetCubicPoint(Vector3 start, Vector3 end, Vector3 pivot1, Vector3 pivot2, float t);

  static std::vector<Vector3> GetLinearCurve(Vector3 start, Vector3 end, int pointsCount);
  static std::vector<Vector3> GetQuadraticCurve(Vector3 start, Vector3 end, Vector3 pivot, int pointsCount);
  // The quadratic curve when the pivots are equal (squared distance below 1e-10).
  static std::vector<Vector3> GetCubicCurve(Vector3 start, Vector3 end, Vector3 pivot1, Vector3 pivot2, int points);
  // Bends to the left of the direction from end to start by curviness × half the span (in the
  // x-y plane, pivot at z = 0); a straight line for curviness 0.
  static std::vector<Vector3> GetQuadraticCurve(Vector3 start, Vector3 end, float curviness, int pointsCount);
  // The pivot the curviness form uses.
  static Vector3 GetCurvinessPivot(Vector3 start, Vector3 end, float curviness);
};

// Real roots of a·x³ + b·x² + c·x + d = 0.
class CubicFunction {
 public:
  static std::vector<float> Solutions(float a, float b, float c, float d);
};

// The four roots of the monic quartic x⁴ + b·x³ + c·x² + d·x + e (the first argument is not
// used); a root that is not real comes out as NaN. Ferrari's method; when the depressed
// quartic has no odd term it is solved as a quadratic in x + b/4.
class QuadraticFunction {
 public:
  static std::vector<float> Solutions(float a, float b, float c, float d, float e);
};

}  // namespace quillmoor::framework
