#pragma once
// The battle's ground: samples of the authored curve every SegmentWidth in X, each with a position,
// a unit normal and its distance along the ground. Craters and smoothing move the samples in place;
// Refresh then recomputes distances and normals. Look-ups go through up to 9 zones (8 equal ones and a
// remainder) so each scans one zone. Look-ups clamp to the ground's ends and never fail.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "battle/terrain/terrain_refresh_data.h"
#include "engine/core/math.h"
#include "engine/spline/bezier_curve.h"

namespace quillmoor::terrain {

struct SplinePoint {
  engine::Vector2 Position;
  engine::Vector2 Normal;
  float Distance = 0.0f;
};

// Zones follow each other without gaps and share their boundary sample.
struct SplineZone {
  SplinePoint* StartSplinePoint = nullptr;
  int StartIndex = 0;
  SplinePoint* EndSplinePoint = nullptr;
  int EndIndex = 0;
};

// Where a ground change left the look-ups by X as they were: one at an X at or below `left`, or
// above `right`, reads none of the samples the change moved. NaN (the default) holds no X.
struct UntouchedX {
  float left = std::numeric_limits<float>::quiet_NaN();
  float right = std::numeric_limits<float>::quiet_NaN();
  bool Holds(float x) const noexcept { return x <= left || x > right; }
};

class TerrainSpline {
 public:
  static constexpr int SplineZonesCount = 8;
  using PointPair = std::pair<SplinePoint*, SplinePoint*>;

  // Samples the curve's polyline (the curve must be initialised). Throws TerrainSplineException
  // "Empty terrain spline!" when the curve yields no sample, and for a segment width not above 0.
  TerrainSpline(const engine::BezierCurve& curve, float segmentWidth);
  TerrainSpline(const TerrainSpline&) = delete;
  TerrainSpline& operator=(const TerrainSpline&) = delete;

  // The mutable samples: taking them counts as a change of the ground (see Revision).
  std::vector<SplinePoint>& SplinePoints() noexcept {
    Touch();
    return points_;
  }
  const std::vector<SplinePoint>& SplinePoints() const noexcept { return points_; }
  int SplinePointsCount() const noexcept { return static_cast<int>(points_.size()); }
  float TotalSplineDistance() const noexcept { return total_distance_; }
  float SegmentWidth() const noexcept { return segment_width_; }
  // The zones that exist (at most SplineZonesCount + 1).
  const std::vector<SplineZone>& Zones() const noexcept { return zones_; }
  int ZoneSize() const noexcept { return zone_size_; }
  // Unique across every ground of the process, new whenever the samples may have moved (mutable
  // access, Refresh, peak fixes): what is derived from the samples is valid while it stays.
  std::uint64_t Revision() const noexcept { return revision_; }

  // Distances from the smallest listed index onward, normals of the listed indices. The list holds
  // every sample moved since the last refresh (the lengths of the other segments are kept).
  // Throws TerrainSplineException "Empty terrain spline!" for a ground without samples and
  // std::out_of_range for an index outside the ground. `listIsRun`: the caller knows the list is
  // first, first + 1, ... (a built record's ExtendedIndicesAreRun), so it is not checked again.
  void Refresh(const std::vector<int>& indices, bool listIsRun = false);

  // The samples whose X lies in [left, right] (or is not a number), in order, into `indices`
  // (cleared first): a binary search while the samples' X rise, a walk over all of them otherwise.
  void SampleIndicesInX(float left, float right, std::vector<int>& indices) const;

  int GetZoneIndexFromX(float x) const;
  int GetNearestZoneIndexFromPosition(engine::Vector2 position) const;

  // The answers are kept per thread by exact distance: one is given again at the same revision, or
  // while the distances rise and the pair's two samples still bracket the distance.
  std::pair<int, int> GetPointIndicesFromDistance(float distance) const;
  engine::Vector2 GetPositionFromDistance(float distance) const;
  engine::Vector2 GetNormalFromDistance(float distance) const;

  PointPair GetPointsFromPositionX(float x);
  // The indices of the same pair, without handing out the samples.
  std::pair<int, int> GetPointIndicesFromPositionX(float x) const;
  float GetDistanceFromPositionX(float x) const;
  // GetDistanceFromPositionX's interpolation on the pair it picks for x: for a caller that already
  // knows the pair, and so skips the look-up. Inline, as every body hears every refresh.
  static float DistanceOnPair(const SplinePoint& first, const SplinePoint& second, float x) noexcept {
    const float a = first.Position.x;
    const float b = second.Position.x;
    // 0 when both ends are equal.
    const float t = std::clamp(a == b ? 0.0f : (x - a) / (b - a), 0.0f, 1.0f);
    return first.Distance + (second.Distance - first.Distance) * t;
  }
  engine::Vector2 GetPositionOnSplineFromPositionX(float x) const;
  engine::Vector2 GetNormalOnSplineFromPositionX(float x) const;

  PointPair GetNearestPointsFromPosition(engine::Vector2 position, float& lerpValue);
  float GetNearestSplinePointDistance(engine::Vector3 position) const;
  engine::Vector3 GetNearestSplineWorldPosition(engine::Vector3 position) const;

  // What GetPositionOnSplineFromPositionX at one X and GetNearestSplineWorldPosition at some probes
  // read of the ground (see KeepReads), to tell later without the look-ups whether they would give
  // the same answers. Owned by the caller; `spline` is null while nothing is kept.
  struct KeptReads {
    const TerrainSpline* spline = nullptr;
    const SplinePoint* samples = nullptr;
    std::size_t count = 0;
    int first = 0;                           // the sample `positions` starts at
    std::vector<engine::Vector2> positions;  // the samples the answers rest on, as read
    int zoneLow = 0, zoneHigh = -1;          // the zones whose first samples they rest on
    std::array<engine::Vector2, SplineZonesCount + 1> zoneStarts{};
  };
  // On ground whose X rose strictly everywhere at the last refresh with nothing moved since, and for a
  // finite X and probes: keeps into `kept` the run of samples and the zones' first samples those
  // look-ups' answers rest on. Otherwise false, with nothing kept.
  bool KeepReads(float x, std::span<const engine::Vector2> probes, KeptReads& kept) const;
  // Whether those look-ups would now give bit for bit what they gave when `kept` was filled: X rise
  // strictly everywhere again, and every sample kept is where it was.
  bool ReadsHold(const KeptReads& kept) const noexcept;

  // For a change just refreshed: while it kept every X and the X rise over the whole ground, the
  // pair around an X (see GetPointIndicesFromPositionX) holds a moved sample only between the X of
  // the samples either side of the moved range. Otherwise nothing is known (the default).
  UntouchedX UntouchedByChange(const TerrainRefreshData& change) const;

  // Levels one-sample peaks and pits at the edges of the record's changed range. Returns a new
  // record of the changed samples (to be merged and released by the caller), or an empty handle
  // when the given record changed nothing.
  TerrainRefreshDataHandle FixSplinePeaks(const TerrainRefreshData& refreshData, TerrainRefreshData::SourceType source);
  // The same fixes, merged into `record` as merging FixSplinePeaks' record would, without taking a
  // pool record: the smoothing runs every frame a body moves.
  void FixSplinePeaksInto(TerrainRefreshData& record);

  // Whether the last refresh found X rising strictly over the whole ground of two samples or more,
  // and no sample has moved since (its lengths then cover every sample).
  bool RoseEverywhere() const noexcept { return rising_revision_ == revision_; }

  static engine::Vector2 GetNormal(engine::Vector2 point, engine::Vector2 nextPoint);
  static engine::Vector2 NearestPointOnLine(engine::Vector2 pointOnLine, engine::Vector2 lineDirection,
                                            engine::Vector2 point);
  static float GetLerpValue(engine::Vector2 pointOnLine, engine::Vector2 leftPoint, engine::Vector2 rightPoint);

  // What the nearest-pair search found for a position: the pair and the blend on it and, while X
  // rise strictly everywhere, the samples and the zones whose first samples the answer rests on.
  struct NearestFound {
    int first = 0, second = 0;
    float lerp = 0.0f;
    int low = 0, high = 0;
    int zoneLow = 0, zoneHigh = 0;
  };

 private:
  std::pair<int, int> PointIndicesFromX(float x) const;
  // PointIndicesFromX by the zones, for ground whose X may fall somewhere or an x that is NaN.
  std::pair<int, int> PointIndicesFromXInZones(float x) const;
  std::pair<int, int> NearestIndices(engine::Vector2 position, float& lerpValue) const;
  // The nearest pair's search, without its kept answers.
  void FindNearest(engine::Vector2 position, NearestFound& found) const;
  // FindNearest past its path for rising ground of three samples or more and a finite position.
  void FindNearestInZones(engine::Vector2 position, NearestFound& found) const;
  // The first sample of the least distance to `position` over zones firstZone..lastZone, unless X
  // rise strictly everywhere and the position is finite. Into [low, high] the samples it read: none
  // beyond them can be as near.
  int NearestSampleIn(int firstZone, int lastZone, engine::Vector2 position, int& low, int& high) const;
  // Whether X never fall over each zone of firstZone..lastZone.
  bool ZonesRise(int firstZone, int lastZone) const;
  // The last sample of [StartIndex + 1, EndIndex] of the zone that the halving may search for x:
  // every X over [StartIndex + 1, it] is a number and none falls, and x is not right of it unless
  // it is EndIndex. -1 when a fall or a NaN comes first.
  int OrderedReach(int zone, float x) const;
  // Whether the last refresh found X rising over the zone and no sample has moved since.
  bool RoseAtRefresh(int zone) const noexcept {
    return measured_revision_ == revision_ && zone_falls_[static_cast<std::size_t>(zone)] == 0;
  }
  // Whether the last refresh left every distance a number over two samples or more, and no sample
  // has moved since: the distances then never fall (running sums of lengths).
  bool DistancesRise() const noexcept { return rising_distances_revision_ == revision_; }
  std::pair<int, int> LastPairOf(const SplineZone& zone) const;
  void FixPointsHeight(int left, int centre, int right, TerrainRefreshData& record);
  // Levels the centre sample when it is a one-sample peak or pit; false (nothing moved) otherwise.
  bool LevelPoint(int left, int centre, int right, engine::Vector2& old, engine::Vector2& moved);
  void Touch() noexcept;

  std::vector<SplinePoint> points_;
  // Per sample k > 0: the length of the segment from k − 1, and whether X fails to rise there.
  std::vector<float> segment_lengths_;
  std::vector<char> falls_;
  int falls_count_ = 0;
  // Per zone: the falls among its segments (k in (StartIndex, EndIndex]); current while the revision
  // is still the one the last refresh measured at.
  std::vector<int> zone_falls_;
  std::uint64_t measured_revision_ = 0;
  // The revision RoseEverywhere holds at; 0 (never a revision) when the last refresh found a fall.
  std::uint64_t rising_revision_ = 0;
  // The revision DistancesRise holds at; 0 when the last refresh left a NaN distance.
  std::uint64_t rising_distances_revision_ = 0;
  std::vector<SplineZone> zones_;
  float total_distance_ = 0.0f;
  float segment_width_ = 0.25f;
  int zone_size_ = 0;
  std::uint64_t revision_ = 0;
};

}  // namespace quillmoor::terrain
