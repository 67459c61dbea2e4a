#pragma once
// An authored curve of cubic Bézier segments in world space, loaded from JSON. Initialize()
// is the start-up call: it flattens every segment into `resolution` steps, giving the world
// polyline (approximation points, left to right for a ground) and its bounds. Control points
// may be edited afterwards; Refresh() rebuilds the polyline.
//
// JSON form:
//   {"resolution": 16,
//    "points": [{"position": [x, y] or [x, y, z], "inHandle": [dx, dy], "outHandle": [dx, dy]}, ...]}
// Handles are offsets from their point (optional, zero). A segment runs from point i (with its
// out handle) to point i + 1 (with its in handle).

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace quillmoor::engine {

class SplineCurveException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BezierControlPoint {
  Vector3 position;
  Vector3 in_handle;
  Vector3 out_handle;

  friend bool operator==(const BezierControlPoint&, const BezierControlPoint&) = default;
};

// An axis-aligned box by its corners.
struct CurveBounds {
  Vector3 min;
  Vector3 max;

  Vector3 Center() const noexcept { return (min + max) * 0.5f; }
  Vector3 Size() const noexcept { return max - min; }
  friend bool operator==(const CurveBounds&, const CurveBounds&) = default;
};

class BezierCurve {
 public:
  static constexpr int kDefaultResolution = 16;

  BezierCurve() = default;
  BezierCurve(std::vector<BezierControlPoint> points, int resolution = kDefaultResolution);

  // Throws SplineCurveException for malformed data (a point without a position, a resolution below 1).
  static BezierCurve FromJson(const nlohmann::json& json);
  // Throws SplineCurveException when the file is missing or malformed.
  static BezierCurve LoadFile(const std::filesystem::path& path);
  nlohmann::json ToJson() const;

  // Builds the polyline; a curve with fewer than two control points stays uninitialised.
  void Initialize();
  bool IsInitialized() const noexcept { return initialized_; }

  int Resolution() const noexcept { return resolution_; }
  int ControlPointCount() const noexcept { return static_cast<int>(points_.size()); }
  const std::vector<BezierControlPoint>& ControlPoints() const noexcept { return points_; }
  // Throws std::out_of_range for a bad index.
  const BezierControlPoint& GetControlPoint(int index) const;
  // Marks the curve dirty; the polyline is stale until Refresh().
  void SetControlPoint(int index, const BezierControlPoint& point);
  bool IsDirty() const noexcept { return dirty_; }
  // Rebuilds the polyline from the current control points.
  void Refresh() { Initialize(); }

  // The world polyline: the first segment's points, then each later segment without its
  // repeated start point. Empty until initialised.
  const std::vector<Vector3>& ApproximationPoints() const noexcept { return approximation_; }
  // The approximation points of one segment (resolution + 1 points, both ends included).
  std::vector<Vector3> SegmentApproximation(int segment) const;
  int SegmentCount() const noexcept { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }
  // Bounds of the polyline; an all-zero box when not initialised.
  const CurveBounds& Bounds() const noexcept { return bounds_; }

  // The point of segment `segment` at t in [0, 1].
  Vector3 Evaluate(int segment, float t) const;

 private:
  std::vector<BezierControlPoint> points_;
  int resolution_ = kDefaultResolution;
  std::vector<Vector3> approximation_;
  CurveBounds bounds_;
  bool initialized_ = false;
  bool dirty_ = false;
};

}  // namespace quillmoor::engine
