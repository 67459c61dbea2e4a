#include "battle/terrain/motion_resolver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "battle/terrain/terrain_exceptions.h"

namespace quillmoor::terrain {

void MotionResolver::Initialize(TerrainSpline& terrainSpline, const foundation::Bounds& motionBounds) {
  spline_ = &terrainSpline;
  motion_bounds_ = motionBounds;
  Refresh();
}

void MotionResolver::Refresh() {
  const auto& spline = Spline();
  min_border_ = spline.GetDistanceFromPositionX(motion_bounds_.min.x);
  max_border_ = spline.GetDistanceFromPositionX(motion_bounds_.max.x);
  ++refreshes_;
}

std::uint64_t MotionResolver::AnswersRevision() const {
  if (spline_ == nullptr) return 0;
  // The ground's revision within this setup's refreshes; never 0 once initialised.
  return (refreshes_ << 40) ^ spline_->Revision();
}

const TerrainSpline& MotionResolver::Spline() const {
  if (spline_ == nullptr) throw TerrainException("Motion resolver is not initialized.");
  return *spline_;
}

UntouchedX MotionResolver::UntouchedByChange(const TerrainRefreshData& change) const {
  return spline_ != nullptr ? spline_->UntouchedByChange(change) : UntouchedX{};
}

float MotionResolver::TotalSplineDistance() const { return Spline().TotalSplineDistance(); }

foundation::Bounds MotionResolver::Bounds() const {
  Spline();
  return motion_bounds_;
}

float MotionResolver::ClampPosition(float splinePosition) const {
  Spline();
  // A border pair reversed by a degenerate box must not make std::clamp undefined.
  return std::clamp(splinePosition, std::min(min_border_, max_border_), std::max(min_border_, max_border_));
}

engine::Vector3 MotionResolver::ResolvePosition(float splinePosition) const {
  return ResolvePosition(splinePosition, 0.0f);
}

engine::Vector3 MotionResolver::ResolvePosition(float splinePosition, float worldPositionZ) const {
  const engine::Vector2 p = Spline().GetPositionFromDistance(splinePosition);
  return {p.x, p.y, worldPositionZ};
}

float MotionResolver::ResolveRotation(float splinePosition) const {
  const engine::Vector2 n = Spline().GetNormalFromDistance(splinePosition);
  return std::atan2(n.y, n.x) * 180.0f / std::numbers::pi_v<float> + RotationOffset;
}

float MotionResolver::GetSplineTF(const engine::Vector3& worldPosition) const {
  return GetSplineTF(Spline().GetDistanceFromPositionX(worldPosition.x));
}

float MotionResolver::GetLeftBoundaryDistance(float splinePosition) const {
  Spline();
  return std::fabs(splinePosition - min_border_);
}

float MotionResolver::GetRightBoundaryDistance(float splinePosition) const {
  Spline();
  return std::fabs(splinePosition - max_border_);
}

float MotionResolver::GetNearestSplinePosition(const engine::Vector3& position) const {
  return Spline().GetNearestSplinePointDistance(position);
}

float MotionResolver::GetSplinePosition(float splineTf) const { return Spline().TotalSplineDistance() * splineTf; }

float MotionResolver::GetSplineTF(float splinePosition) const {
  const float total = Spline().TotalSplineDistance();
  return total > 0.0f ? splinePosition / total : 0.0f;
}

float MotionResolver::GetSplinePositionFromPositionX(float positionX) const {
  return Spline().GetDistanceFromPositionX(positionX);
}

engine::Vector2 MotionResolver::GetPositionOnSplineFromPositionX(float positionX) const {
  return Spline().GetPositionOnSplineFromPositionX(positionX);
}

engine::Vector3 MotionResolver::GetNearestSplineWorldPosition(const engine::Vector3& worldPosition) const {
  return Spline().GetNearestSplineWorldPosition(worldPosition);
}

std::vector<foundation::MinMaxFloat> MotionResolver::GetAffectedZoneRangesX(engine::Vector2 center,
                                                                            float radius) const {
  const auto& points = Spline().SplinePoints();
  std::vector<foundation::MinMaxFloat> ranges;
  const float sqrRadius = radius * radius;
  const engine::Vector3 c{center.x, center.y, 0.0f};
  bool inside = false;
  float runStartX = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const engine::Vector3 p{points[i].Position.x, points[i].Position.y, 0.0f};
    const float d = SqrDistance2D(p, c);
    if (d < sqrRadius) {
      if (!inside) {
        inside = true;
        runStartX = p.x;
      }
    } else if (d > sqrRadius && inside) {
      inside = false;
      if (auto range = foundation::MinMaxFloat::Create(runStartX, points[i - 1].Position.x)) ranges.push_back(*range);
    }
  }
  return ranges;
}

float MotionResolver::SqrDistance2D(const engine::Vector3& a, const engine::Vector3& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

}  // namespace quillmoor::terrain
