#pragma once
// The ground as the arc aim solver sees it: for every sample the local height (the highest sample
// within ArcTrajectory::SplinePointsToCheck on either side), held in a max hierarchy so that one
// arc is tested against the ground in O(log samples) instead of one step per sample between the
// columns. The answer is the one of the plain walk: the first sample (from the start side) where
// the arc runs below the local height plus the margin, and the ground walked up to it.
// Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace quillmoor::terrain {
class TerrainSpline;
struct SplinePoint;
}

namespace quillmoor::weapons {

class GroundProfile {
 public:
  // The profile of the spline's current samples, rebuilt only when its revision moved on.
  static const GroundProfile& Of(const terrain::TerrainSpline& spline);

  // The profile of the spline's samples. Over as many samples as the last build, none of them a NaN
  // height, only what rests on the samples that moved since is made again (bit for bit what a whole
  // build makes): the ground changes under a driving tank between two aims.
  void Build(const terrain::TerrainSpline& spline);
  int SampleCount() const noexcept { return count_; }
  // The local height of a sample: the highest one within reach on either side.
  float LocalHeight(int index) const { return ground_[static_cast<std::size_t>(index)]; }

  // The arc from `start` tested over the samples begin … end (indices, walked from begin; either
  // direction). True when it clears every one; trajectoryLength is the ground walked from begin up
  // to the blocking sample (or end).
  bool Check(int begin, int end, engine::Vector2 velocity, engine::Vector2 gravity, engine::Vector2 start,
             float& trajectoryLength) const;
  // The same by visiting every sample in turn (the reference the hierarchy must agree with).
  bool CheckLinear(int begin, int end, engine::Vector2 velocity, engine::Vector2 gravity, engine::Vector2 start,
                   float& trajectoryLength) const;

 private:
  struct Arc;
  bool Blocked(const Arc& arc, int index) const;
  int FirstBlocked(const Arc& arc, int node, int nodeLow, int nodeHigh, int low, int high, bool forward) const;
  float Walked(int begin, int index) const;
  // The highest sample within reach of sample i, walked, and the same from the run maxima (for a
  // sample whose window lies wholly inside the ground; walked otherwise).
  float PlainHeight(const std::vector<terrain::SplinePoint>& points, int i) const;
  float LocalHeightAt(const std::vector<terrain::SplinePoint>& points, int i) const;
  void SetLeaf(int i);
  void Join(int node);
  // Build past its test: samples low … high moved (or some of them), none to a NaN height.
  void Refit(const std::vector<terrain::SplinePoint>& points, int low, int high);

  int count_ = 0;
  int leaves_ = 1;                // leaf count of the hierarchy (a power of two ≥ count_)
  std::vector<float> x_;          // sample X
  std::vector<float> y_;          // sample Y, as read by the last build
  std::vector<float> lengths_;    // per sample k > 0, the segment from k - 1
  std::vector<float> ground_;     // local height per sample
  std::vector<float> max_;        // per node (1 the root): highest local height, lowest X, highest X
  std::vector<double> distance_;  // ground length from sample 0
  std::vector<float> spans_;      // maxima of runs of samples (kept for the next build)
  std::vector<float> scratch_;    // a refit's run maxima
  bool ordered_ = false;          // no NaN height at the last build
  const terrain::TerrainSpline* spline_ = nullptr;
  std::uint64_t revision_ = 0;
};

}  // namespace quillmoor::weapons
