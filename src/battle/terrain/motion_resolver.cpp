#include "battle/terrain/motion_resolver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

#include "battle/terrain/terrain_exceptions.h"
#include "engine/core/same_bits.h"

namespace quillmoor::terrain {

namespace {

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Every resting body asks the same of one refresh: the first asks the ground, the rest read its
// answer. A new change always comes with a new revision, so a record reused later asks again.
UntouchedX UntouchedFor(const IMotionResolver& resolver, const TerrainRefreshData& change, std::uint64_t revision) {
  struct Memo {
    const IMotionResolver* resolver = nullptr;
    const TerrainRefreshData* change = nullptr;
    std::uint64_t revision = 0;
    UntouchedX untouched;
  };
  thread_local Memo memo;
  if (revision == 0) return resolver.UntouchedByChange(change);
  if (memo.resolver != &resolver || memo.change != &change || memo.revision != revision)
    memo = {&resolver, &change, revision, resolver.UntouchedByChange(change)};
  return memo.untouched;
}

}  // namespace

bool IMotionResolver::SplinePositionBesideChange(const TerrainRefreshData& change, float positionX,
                                                 KeptSplinePosition& /*kept*/, float& splinePosition) const {
  if (!UntouchedFor(*this, change, AnswersRevision()).Holds(positionX)) return false;
  splinePosition = GetSplinePositionFromPositionX(positionX);
  return true;
}

bool IMotionResolver::SplinePositionAndClampBesideChange(const TerrainRefreshData& change, float positionX,
                                                         KeptSplinePosition& kept, float& splinePosition,
                                                         bool& clamped) const {
  if (!SplinePositionBesideChange(change, positionX, kept, splinePosition)) return false;
  clamped = ClampPosition(splinePosition) != splinePosition;
  return true;
}

void MotionResolver::Initialize(TerrainSpline& terrainSpline, const foundation::Bounds& motionBounds) {
  spline_ = &terrainSpline;
  motion_bounds_ = motionBounds;
  Refresh();
}

void MotionResolver::Refresh() {
  const auto& spline = Spline();
  min_border_ = BorderAt(spline, motion_bounds_.min.x, kept_min_);
  max_border_ = BorderAt(spline, motion_bounds_.max.x, kept_max_);
  clamp_low_ = std::min(min_border_, max_border_);
  clamp_high_ = std::max(min_border_, max_border_);
  ++refreshes_;
}

float MotionResolver::BorderAt(const TerrainSpline& spline, float x, KeptBorder& kept) {
  const std::vector<SplinePoint>& points = spline.SplinePoints();
  const int n = static_cast<int>(points.size());
  const int a = kept.first, b = kept.second;
  // The X look-up over rising X gives (b − 1, b) for the first b ≥ 1 with x ≤ X(b), or the last pair
  // when there is none: a check on the pair's own two X.
  if (a >= 0 && kept.x == Bits(x) && kept.samples == points.data() && kept.count == points.size() &&
      spline.RoseEverywhere() && !std::isnan(x)) {
    const SplinePoint& first = points[static_cast<std::size_t>(a)];
    const SplinePoint& second = points[static_cast<std::size_t>(b)];
    if (Bits(first.Position.x) == Bits(kept.firstRead.x) && Bits(second.Position.x) == Bits(kept.secondRead.x) &&
        (x <= second.Position.x ? b == 1 || first.Position.x < x : b == n - 1)) {
      // DistanceOnPair reads the two X and the two distances and nothing else.
      if (Bits(first.Distance) != Bits(kept.firstRead.y) || Bits(second.Distance) != Bits(kept.secondRead.y)) {
        kept.distance = TerrainSpline::DistanceOnPair(first, second, x);
        kept.firstRead.y = first.Distance;
        kept.secondRead.y = second.Distance;
      }
      return kept.distance;
    }
  }
  const auto [found, next] = spline.GetPointIndicesFromPositionX(x);
  const SplinePoint& first = points[static_cast<std::size_t>(found)];
  const SplinePoint& second = points[static_cast<std::size_t>(next)];
  const float distance = TerrainSpline::DistanceOnPair(first, second, x);
  // Kept only for a pair of neighbours: the check above knows no other.
  if (next == found + 1) {
    kept = {points.data(), points.size(), Bits(x), found, next, {}, {}, distance};
    kept.firstRead = {first.Position.x, first.Distance};
    kept.secondRead = {second.Position.x, second.Distance};
  } else {
    kept.first = -1;
  }
  return distance;
}

namespace {

// A zone start counts as farther than the nearest only beyond this relative margin and this floor:
// far more than float rounding of a squared distance, so no way of rounding it picks another.
constexpr double kZoneMargin = 1.0 + 1.0 / 1024.0;
constexpr double kZoneFloor = 1e-20;

double SqrDistance(engine::Vector2 a, engine::Vector2 b) {
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  return dx * dx + dy * dy;
}

// Whether `d` is clearly farther than `nearest` (false for NaN).
bool ClearlyFarther(double d, double nearest) { return d > nearest * kZoneMargin && d > kZoneFloor; }

}  // namespace

bool MotionResolver::KeepReads(float positionX, std::span<const engine::Vector2> probes, KeptGroundReads& kept) const {
  if (spline_ == nullptr || !spline_->KeepReads(positionX, probes, kept.samples)) {
    kept.samples.spline = nullptr;
    return false;
  }
  // The zone starts move here, out of the ground's record: it would hold only while all keep their
  // bits, and each ground change near any of them would drop what a resting body kept.
  TerrainSpline::KeptReads& samples = kept.samples;
  kept.zoneLow = samples.zoneLow;
  kept.zoneHigh = samples.zoneHigh;
  for (int z = kept.zoneLow; z <= kept.zoneHigh; ++z)
    kept.zoneStarts[static_cast<std::size_t>(z)] = samples.zoneStarts[static_cast<std::size_t>(z)];
  samples.zoneLow = 0;
  samples.zoneHigh = -1;
  // The search picks, per probe, the zone whose first sample is nearest (the first on a tie): among
  // the zone starts kept, as none beyond them can be as near while X rise.
  kept.probeCount = std::min(probes.size(), KeptGroundReads::MaxProbes);
  kept.apart = probes.size() <= KeptGroundReads::MaxProbes && kept.zoneLow <= kept.zoneHigh;
  for (std::size_t i = 0; i < kept.probeCount && kept.apart; ++i) {
    const engine::Vector2 probe = probes[i];
    kept.probes[i] = probe;
    int nearest = -1;
    double best = 0.0, second = std::numeric_limits<double>::infinity();
    for (int z = kept.zoneLow; z <= kept.zoneHigh; ++z) {
      const double d = SqrDistance(kept.zoneStarts[static_cast<std::size_t>(z)], probe);
      if (nearest < 0 || d < best) {
        if (nearest >= 0) second = best;
        best = d;
        nearest = z;
      } else if (d < second) {
        second = d;
      }
    }
    kept.nearestZone[i] = nearest;
    kept.nearestDistance[i] = best;
    kept.apart = std::isfinite(best) && ClearlyFarther(second, best);
  }
  return true;
}

bool MotionResolver::ReadsHold(const KeptGroundReads& kept) const {
  const TerrainSpline* spline = spline_;
  if (spline == nullptr || kept.samples.spline != spline) return false;
  const std::vector<SplinePoint>& points = spline->SplinePoints();
  // The zones' first samples are read through the samples kept with them.
  if (kept.samples.samples != points.data() || kept.samples.count != points.size()) return false;
  const SplineZone* const zones = spline->Zones().data();
  for (int z = kept.zoneLow; z <= kept.zoneHigh; ++z) {
    const engine::Vector2 now = zones[z].StartSplinePoint->Position;
    const engine::Vector2 then = kept.zoneStarts[static_cast<std::size_t>(z)];
    // SameBits as one compare of the position's eight bytes: most zone starts keep theirs.
    static_assert(sizeof(engine::Vector2) == sizeof(std::uint64_t));
    if (std::bit_cast<std::uint64_t>(now) == std::bit_cast<std::uint64_t>(then)) continue;
    // Moved along Y only (the search's stops rest on the X), and still not the nearest for any probe.
    if (!kept.apart || !engine::SameBits(now.x, then.x)) return false;
    for (std::size_t i = 0; i < kept.probeCount; ++i)
      if (z == kept.nearestZone[i] || !ClearlyFarther(SqrDistance(now, kept.probes[i]), kept.nearestDistance[i]))
        return false;
  }
  return spline->ReadsHold(kept.samples);
}

const TerrainSpline& MotionResolver::Spline() const {
  if (spline_ == nullptr) throw TerrainException("Motion resolver is not initialized.");
  return *spline_;
}

UntouchedX MotionResolver::UntouchedByChange(const TerrainRefreshData& change) const {
  return spline_ != nullptr ? UntouchedKept(change) : UntouchedX{};
}

const UntouchedX& MotionResolver::UntouchedKept(const TerrainRefreshData& change) const {
  // Asked once per change by the first listener; the bodies after it read their kept pairs inline.
  UntouchedMemo& memo = Memo();
  const std::uint64_t revision = spline_->Revision();
  if (memo.resolver != this || memo.change != &change || memo.revision != revision)
    memo = {this, &change, revision, spline_->UntouchedByChange(change)};
  return memo.untouched;
}

bool MotionResolver::SplinePositionBesideChange(const TerrainRefreshData& change, float positionX,
                                                KeptSplinePosition& kept, float& splinePosition) const {
  if (spline_ == nullptr) return false;
  const TerrainSpline& spline = *spline_;
  if (!UntouchedKept(change).Holds(positionX)) return false;
  // An X is held only while the X rise strictly over the whole ground, and then the pair around an
  // X is fixed by the X of its own two samples (the first left of it, the second not), or it is the
  // last pair: the same X, samples and pair X bits give the same pair, now as when it was kept. The
  // distance reads that pair's X and distances and nothing else.
  const std::vector<SplinePoint>& points = spline.SplinePoints();
  const std::uint32_t x = Bits(positionX);
  const SplinePoint* begin = points.data();
  const SplinePoint* end = begin + points.size();
  const SplinePoint* pair = kept.pair;
  const bool samePair = kept.x == x && kept.begin == begin && kept.end == end &&
                        Bits(pair[0].Position.x) == kept.firstX && Bits(pair[1].Position.x) == kept.secondX;
  if (samePair && Bits(pair[0].Distance) == kept.firstDistance && Bits(pair[1].Distance) == kept.secondDistance) {
    splinePosition = kept.splinePosition;
    return true;
  }
  // Right of a change the pair stays and only its distances moved. A new pair is looked up once:
  // GetDistanceFromPositionX is DistanceOnPair on the pair GetPointIndicesFromPositionX gives.
  if (samePair) {
    splinePosition = TerrainSpline::DistanceOnPair(pair[0], pair[1], positionX);
  } else {
    const auto [first, second] = spline.GetPointIndicesFromPositionX(positionX);
    splinePosition = TerrainSpline::DistanceOnPair(begin[first], begin[second], positionX);
    if (second != first + 1) {
      kept = {};
      return true;
    }
    pair = begin + first;
    kept = {x, begin, end, pair, Bits(pair[0].Position.x), Bits(pair[1].Position.x), 0, 0, 0.0f};
  }
  kept.firstDistance = Bits(pair[0].Distance);
  kept.secondDistance = Bits(pair[1].Distance);
  kept.splinePosition = splinePosition;
  return true;
}

bool MotionResolver::SplinePositionAndClampBesideChange(const TerrainRefreshData& change, float positionX,
                                                        KeptSplinePosition& kept, float& splinePosition,
                                                        bool& clamped) const {
  // Both calls bound at compile time: every body hears every refresh.
  if (!MotionResolver::SplinePositionBesideChange(change, positionX, kept, splinePosition)) return false;
  clamped = MotionResolver::ClampPosition(splinePosition) != splinePosition;
  return true;
}

float MotionResolver::TotalSplineDistance() const { return Spline().TotalSplineDistance(); }

foundation::Bounds MotionResolver::Bounds() const {
  Spline();
  return motion_bounds_;
}

engine::Vector3 MotionResolver::ResolvePosition(float splinePosition) const {
  return ResolvePosition(splinePosition, 0.0f);
}

engine::Vector3 MotionResolver::ResolvePosition(float splinePosition, float worldPositionZ) const {
  const engine::Vector2 p = Spline().GetPositionFromDistance(splinePosition);
  return {p.x, p.y, worldPositionZ};
}

float MotionResolver::SurfaceAngleOf(engine::Vector2 normal) {
  // Kept per thread by the normal's bits: a body resting on ground that changed elsewhere reads the
  // same normal after every refresh, and atan2 is dear.
  struct Answer {
    std::uint64_t normal = 0;
    float angle = 0.0f;
    bool kept = false;
  };
  constexpr std::size_t kAnswers = 32;
  thread_local std::array<Answer, kAnswers> answers{};
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(normal);
  std::uint64_t h = bits * 0x9E3779B97F4A7C15ull;
  h ^= h >> 29;
  Answer& slot = answers[static_cast<std::size_t>(h % kAnswers)];
  if (slot.kept && slot.normal == bits) return slot.angle;
  const float angle = std::atan2(normal.y, normal.x) * 180.0f / std::numbers::pi_v<float> + RotationOffset;
  slot = {bits, angle, true};
  return angle;
}

float MotionResolver::ResolveRotation(float splinePosition) const {
  return SurfaceAngleOf(Spline().GetNormalFromDistance(splinePosition));
}

float MotionResolver::GetSplineTF(const engine::Vector3& worldPosition) const {
  return GetSplineTF(Spline().GetDistanceFromPositionX(worldPosition.x));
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
