/*
 * Samples the authored curve into the battle's ground and forwards refreshes and peak fixes to it.
 * CompactSpline has to run first: until then both forwarded calls throw through Built.
 */
#include "battle/terrain/spline_controller.h"

#include "battle/terrain/terrain_exceptions.h"

namespace quillmoor::terrain {

SplineController::SplineController(std::shared_ptr<engine::BezierCurve> curve, float segmentWidth)
    : curve_(std::move(curve)), segment_width_(segmentWidth) {
  // A null curve becomes an empty one, so Spline() can always dereference the pointer.
  if (!curve_) curve_ = std::make_shared<engine::BezierCurve>();
}

void SplineController::CompactSpline() {
  curve_->Initialize();
  if (!curve_->IsInitialized()) throw TerrainException("Spline not initialized.");
  // Another call replaces the ground, which invalidates pointers taken from GetTerrainSpline
  // earlier.
  terrain_spline_ = std::make_unique<TerrainSpline>(*curve_, segment_width_);
}

TerrainSpline& SplineController::Built() const {
  if (!terrain_spline_) throw TerrainException("Spline not initialized.");
  return *terrain_spline_;
}

void SplineController::Refresh(const std::vector<int>& affectedPointsIndices) {
  Built().Refresh(affectedPointsIndices);
}

TerrainRefreshDataHandle SplineController::FixSplinePeaks(const TerrainRefreshData& refreshData,
                                                          TerrainRefreshData::SourceType source) {
  return Built().FixSplinePeaks(refreshData, source);
}

}  // namespace quillmoor::terrain
