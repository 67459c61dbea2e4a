#pragma once
// Owns the terrain template's authored curve and the ground sampled from it once per battle.

#include <memory>
#include <vector>

#include "battle/terrain/terrain_spline.h"
#include "engine/spline/bezier_curve.h"

namespace quillmoor::terrain {

class SplineController {
 public:
  static constexpr float kDefaultSegmentWidth = 0.25f;

  explicit SplineController(std::shared_ptr<engine::BezierCurve> curve, float segmentWidth = kDefaultSegmentWidth);

  // Starts the curve and samples it; throws TerrainException "Spline not initialized." when the
  // curve does not come up.
  void CompactSpline();
  void Refresh(const std::vector<int>& affectedPointsIndices);
  TerrainRefreshDataHandle FixSplinePeaks(const TerrainRefreshData& refreshData, TerrainRefreshData::SourceType source);

  engine::BezierCurve& Spline() { return *curve_; }
  engine::BezierCurve& SplinePath() { return *curve_; }
  // Null until CompactSpline.
  TerrainSpline* GetTerrainSpline() const noexcept { return terrain_spline_.get(); }
  float SegmentWidth() const noexcept { return segment_width_; }

 private:
  TerrainSpline& Built() const;

  std::shared_ptr<engine::BezierCurve> curve_;
  float segment_width_;
  std::unique_ptr<TerrainSpline> terrain_spline_;
};

}  // namespace quillmoor::terrain
