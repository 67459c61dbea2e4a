/*
 * Holds control points and turns them into a polyline by sampling cubic segments. FromJson checks
 * the data and builds the curve, but the polyline and bounds stay empty until Initialize has run.
 * Initialize samples segment after segment through SegmentApproximation, which calls Evaluate.
 * Editing a point just sets the dirty flag, so the stored polyline and bounds lag behind until
 * they are rebuilt, whereas Evaluate reads the current points.
 */
#include "engine/spline/bezier_curve.h"

#include <algorithm>
#include <fstream>

#include "engine/core/content.h"

namespace quillmoor::engine {
namespace {

// Two numbers give z = 0, so [3, 4] becomes (3, 4, 0).
Vector3 ReadVector(const nlohmann::json& value, const char* what) {
  if (!value.is_array() || value.size() < 2 || value.size() > 3) {
    throw SplineCurveException(std::string("Curve ") + what + " must be an array of 2 or 3 numbers");
  }
  for (const auto& item : value) {
    if (!item.is_number()) throw SplineCurveException(std::string("Curve ") + what + " must hold numbers");
  }
  return {value[0].get<float>(), value[1].get<float>(), value.size() == 3 ? value[2].get<float>() : 0.0f};
}

nlohmann::json WriteVector(const Vector3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

}  // namespace

BezierCurve::BezierCurve(std::vector<BezierControlPoint> points, int resolution)
    : points_(std::move(points)), resolution_(resolution) {
  // SegmentApproximation divides by this, so zero must not get through.
  if (resolution_ < 1) throw SplineCurveException("Curve resolution must be at least 1");
}

BezierCurve BezierCurve::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw SplineCurveException("Curve data must be an object");
  int resolution = kDefaultResolution;
  if (auto it = json.find("resolution"); it != json.end()) {
    // A whole number written as 16.0 is parsed as a float and is refused.
    if (!it->is_number_integer()) throw SplineCurveException("Curve resolution must be an integer");
    resolution = it->get<int>();
  }
  std::vector<BezierControlPoint> points;
  auto list = json.find("points");
  if (list == json.end() || !list->is_array()) throw SplineCurveException("Curve data must have a points array");
  for (const auto& item : *list) {
    if (!item.is_object() || !item.contains("position")) {
      throw SplineCurveException("Curve point must have a position");
    }
    BezierControlPoint point;
    point.position = ReadVector(item["position"], "position");
    if (item.contains("inHandle")) point.in_handle = ReadVector(item["inHandle"], "inHandle");
    if (item.contains("outHandle")) point.out_handle = ReadVector(item["outHandle"], "outHandle");
    points.push_back(point);
  }
  return BezierCurve(std::move(points), resolution);
}

BezierCurve BezierCurve::LoadFile(const std::filesystem::path& path) {
  nlohmann::json json;
  try {
    json = ReadContentJson(path);
  } catch (const ContentError& error) {
    // Callers then have one exception type to catch for both unreadable files and malformed
    // curves.
    throw SplineCurveException(std::string("Curve file ") + error.what());
  }
  return FromJson(json);
}

nlohmann::json BezierCurve::ToJson() const {
  nlohmann::json points = nlohmann::json::array();
  for (const auto& point : points_) {
    points.push_back({{"position", WriteVector(point.position)},
                      {"inHandle", WriteVector(point.in_handle)},
                      {"outHandle", WriteVector(point.out_handle)}});
  }
  return {{"resolution", resolution_}, {"points", points}};
}

const BezierControlPoint& BezierCurve::GetControlPoint(int index) const {
  if (index < 0 || index >= ControlPointCount()) throw std::out_of_range("Curve control point index out of range");
  return points_[static_cast<std::size_t>(index)];
}

void BezierCurve::SetControlPoint(int index, const BezierControlPoint& point) {
  if (index < 0 || index >= ControlPointCount()) throw std::out_of_range("Curve control point index out of range");
  points_[static_cast<std::size_t>(index)] = point;
  dirty_ = true;
}

// Weights the four points with the cubic Bernstein terms; handles are offsets, so they are added
// to their point first. With positions (0, 0) and (4, 0), both handles (0, 4) and t = 0.5, the
// weights are 1/8, 3/8, 3/8, 1/8 and the result is (2, 3). `t` is not clamped.
Vector3 BezierCurve::Evaluate(int segment, float t) const {
  if (segment < 0 || segment >= SegmentCount()) throw std::out_of_range("Curve segment index out of range");
  const auto& a = points_[static_cast<std::size_t>(segment)];
  const auto& b = points_[static_cast<std::size_t>(segment) + 1];
  const Vector3 p0 = a.position;
  const Vector3 p1 = a.position + a.out_handle;
  const Vector3 p2 = b.position + b.in_handle;
  const Vector3 p3 = b.position;
  const float u = 1.0f - t;
  return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

// Both ends are included: resolution 4 samples t = 0, 0.25, 0.5, 0.75 and 1.
std::vector<Vector3> BezierCurve::SegmentApproximation(int segment) const {
  std::vector<Vector3> result;
  result.reserve(static_cast<std::size_t>(resolution_) + 1);
  for (int step = 0; step <= resolution_; ++step) {
    result.push_back(Evaluate(segment, static_cast<float>(step) / static_cast<float>(resolution_)));
  }
  return result;
}

void BezierCurve::Initialize() {
  approximation_.clear();
  bounds_ = {};
  dirty_ = false;
  initialized_ = false;
  // With fewer than two points the curve is left empty, uninitialised and not dirty.
  if (SegmentCount() == 0) return;
  approximation_.reserve(static_cast<std::size_t>(SegmentCount() * resolution_) + 1);
  for (int segment = 0; segment < SegmentCount(); ++segment) {
    auto points = SegmentApproximation(segment);
    // Later segments start where the one before ended, so their first point is skipped: two
    // segments at resolution 16 give 33 points, not 34.
    approximation_.insert(approximation_.end(), points.begin() + (segment == 0 ? 0 : 1), points.end());
  }
  // Starts from a real point; a zero box would wrongly take in the origin.
  bounds_.min = bounds_.max = approximation_.front();
  for (const auto& p : approximation_) {
    bounds_.min = {std::min(bounds_.min.x, p.x), std::min(bounds_.min.y, p.y), std::min(bounds_.min.z, p.z)};
    bounds_.max = {std::max(bounds_.max.x, p.x), std::max(bounds_.max.y, p.y), std::max(bounds_.max.z, p.z)};
  }
  initialized_ = true;
}

}  // namespace quillmoor::engine
