/*
 * Evaluates Bezier points from their polynomial weights, samples them into curves, and solves
 * cubic and quartic equations in closed form. The curve functions pass a point function to one
 * shared sampler, so the spacing of t is decided in a single place. Two of them hand over to a
 * simpler curve when their extra control point adds nothing. The quartic solver takes its
 * resolvent root from the cubic solver, and no state is kept between calls.
 */
#include "framework/math/bezier.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace quillmoor::framework {

namespace {
using engine::Vector3;

float Length(Vector3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// Computes t as k / count instead of adding up a step, so no rounding error builds up and the last
// t is exactly 1. A count of 4 gives 0.25, 0.5, 0.75 and 1; a count of 1 gives the end point
// alone.
template <class Point>
std::vector<Vector3> Sample(int count, Point point) {
  std::vector<Vector3> points;
  // Must come before the cast below, which would turn a negative count into a huge size.
  if (count <= 0) return points;
  points.reserve(static_cast<std::size_t>(count));
  for (int k = 1; k <= count; ++k) points.push_back(point(static_cast<float>(k) / static_cast<float>(count)));
  return points;
}
}  // namespace

Vector3 Bezier::GetLinearPoint(Vector3 start, Vector3 end, float t) { return start + (end - start) * t; }

// The weights u², 2ut and t² sum to 1. At t = 0.5 they are 0.25, 0.5 and 0.25, so a pivot 2 above
// a flat span lifts the curve by 1. t is not clamped, and values outside 0 to 1 run past the ends.
Vector3 Bezier::GetQuadraticPoint(Vector3 start, Vector3 end, Vector3 pivot, float t) {
  const float u = 1.0f - t;
  return start * (u * u) + pivot * (2.0f * u * t) + end * (t * t);
}

Vector3 Bezier::GetCubicPoint(Vector3 start, Vector3 end, Vector3 pivot1, Vector3 pivot2, float t) {
  const float u = 1.0f - t;
  return start * (u * u * u) + pivot1 * (3.0f * u * u * t) + pivot2 * (3.0f * u * t * t) + end * (t * t * t);
}

std::vector<Vector3> Bezier::GetLinearCurve(Vector3 start, Vector3 end, int pointsCount) {
  return Sample(pointsCount, [&](float t) { return GetLinearPoint(start, end, t); });
}

std::vector<Vector3> Bezier::GetQuadraticCurve(Vector3 start, Vector3 end, Vector3 pivot, int pointsCount) {
  return Sample(pointsCount, [&](float t) { return GetQuadraticPoint(start, end, pivot, t); });
}

std::vector<Vector3> Bezier::GetCubicCurve(Vector3 start, Vector3 end, Vector3 pivot1, Vector3 pivot2, int points) {
  const Vector3 gap = pivot1 - pivot2;
  // Compares the squared distance, so 1e-10 here means pivots closer than about 1e-5.
  if (gap.x * gap.x + gap.y * gap.y + gap.z * gap.z < 1e-10f) return GetQuadraticCurve(start, end, pivot1, points);
  return Sample(points, [&](float t) { return GetCubicPoint(start, end, pivot1, pivot2, t); });
}

// Takes the vector from end to middle, turns it a quarter turn counterclockwise and scales it to
// h. From (0, 0) to (4, 0) with curviness 1, the middle is (2, 0), h is 2 and the pivot is (2,
// -2); curviness -1 mirrors it to (2, 2).
Vector3 Bezier::GetCurvinessPivot(Vector3 start, Vector3 end, float curviness) {
  const Vector3 middle = start + (end - start) * 0.5f;
  const float vx = middle.x - end.x, vy = middle.y - end.y;
  const float length = std::sqrt(vx * vx + vy * vy);
  const float h = curviness * Length(end - start) * 0.5f;
  if (length <= 0.0f) return {middle.x, middle.y, 0.0f};  // start == end in the plane: no direction to bend from
  return {middle.x - vy * h / length, middle.y + vx * h / length, 0.0f};
}

std::vector<Vector3> Bezier::GetQuadraticCurve(Vector3 start, Vector3 end, float curviness, int pointsCount) {
  // denorm_min is the smallest positive float, so the test holds for zero of either sign and for
  // no other value.
  if (std::fabs(curviness) < std::numeric_limits<float>::denorm_min()) return GetLinearCurve(start, end, pointsCount);
  return GetQuadraticCurve(start, end, GetCurvinessPivot(start, end, curviness), pointsCount);
}

// Divides by a, which must not be zero, and works in double on x³ + Bx² + Cx + D.
std::vector<float> CubicFunction::Solutions(float a, float b, float c, float d) {
  const double B = static_cast<double>(b) / a, C = static_cast<double>(c) / a, D = static_cast<double>(d) / a;
  const double Q = (B * B - 3 * C) / 9;
  const double R = (2 * B * B * B - 9 * B * C + 27 * D) / 54;
  std::vector<float> roots;
  // Q³ > R² means three distinct real roots. It also makes Q positive and keeps the acos argument
  // within -1 to 1. For x³ - 6x² + 11x - 6, Q is 1/3 and R is 0, and the roots come out in the
  // order 1, 3, 2; the first is the smallest.
  if (Q * Q * Q > R * R) {
    const double theta = std::acos(R / std::sqrt(Q * Q * Q));
    const double s = -2 * std::sqrt(Q);
    constexpr double third = 2 * std::numbers::pi / 3;
    roots.push_back(static_cast<float>(s * std::cos(theta / 3) - B / 3));
    roots.push_back(static_cast<float>(s * std::cos(theta / 3 + third) - B / 3));
    roots.push_back(static_cast<float>(s * std::cos(theta / 3 - third) - B / 3));
    return roots;
  }
  // Giving S the sign of R lets the two magnitudes below be added, so they cannot cancel. The
  // square root is real because Q³ <= R² in this branch.
  const double sign = R < 0 ? -1.0 : 1.0;
  const double S = sign * std::cbrt(std::fabs(R) + std::sqrt(R * R - Q * Q * Q));
  const double A = -S;
  // S is zero for a triple root, where Q and R both vanish. The guard avoids 0 / 0 and leaves -B /
  // 3, which is 1 for (x - 1)³.
  const double Bq = S == 0 ? 0 : Q / A;
  roots.push_back(static_cast<float>(A + Bq - B / 3));
  if (A > 0 && Bq == A) roots.push_back(static_cast<float>(-A - B / 3));
  return roots;
}

std::vector<float> QuadraticFunction::Solutions(float, float b, float c, float d, float e) {
  const double q = b * b * b / 8.0 - b * c / 2.0 + d;
  std::vector<float> roots;
  // q is the odd coefficient left after substituting x = y - b/4. In exact arithmetic a nonzero q
  // also means a nonzero R, which is divided by below. For b = -7, c = 14, d = -8, e = 0: q =
  // -1.875, y = 2, R = 0.5, P = 8.5, and the roots are 4, 0, 2, 1.
  if (q != 0) {
    const auto cubic = CubicFunction::Solutions(1, -c, b * d - 4 * e, -(d * d + (b * b - 4 * c) * e));
    if (cubic.empty()) throw std::logic_error("The resolvent cubic has no root");
    const double y = cubic.front();
    const double R = std::sqrt(b * b / 4.0 - c + y);
    const double P = b * b / 2.0 - c - y;
    roots = {static_cast<float>((-b / 2.0 + R + std::sqrt(P - 2 * q / R)) / 2),
             static_cast<float>((-b / 2.0 + R - std::sqrt(P - 2 * q / R)) / 2),
             static_cast<float>((-b / 2.0 - R + std::sqrt(P + 2 * q / R)) / 2),
             static_cast<float>((-b / 2.0 - R - std::sqrt(P + 2 * q / R)) / 2)};
    return roots;
  }
  // q = 0: the quartic is biquadratic in y = x + b/4 (for b = 0 this is x itself).
  const double shift = b / 4.0;
  const double p = c - 3.0 * b * b / 8.0;
  const double r = e - b * d / 4.0 + b * b * c / 16.0 - 3.0 * b * b * b * b / 256.0;
  // Solves y⁴ + py² + r as a quadratic in y². x⁴ - 5x² + 4 has p = -5, r = 4 and s = 3, giving 2,
  // -2, 1, -1.
  const double s = std::sqrt(p * p - 4.0 * r);
  roots = {static_cast<float>(std::sqrt((s - p) / 2) - shift), static_cast<float>(-std::sqrt((s - p) / 2) - shift),
           static_cast<float>(std::sqrt((-p - s) / 2) - shift), static_cast<float>(-std::sqrt((-p - s) / 2) - shift)};
  return roots;
}

}  // namespace quillmoor::framework
