#pragma once
// Converts between world positions, distances along the ground ("spline positions") and the
// normalised ground parameter ("spline TF", 0 at the left end, 1 at the right end), and keeps
// vehicles inside the motion bounds measured along the current ground.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "battle/terrain/terrain_spline.h"
#include "engine/core/math.h"
#include "foundation/components/transform_extensions.h"
#include "foundation/ranges/min_max_value.h"

namespace quillmoor::terrain {

// What one body's last distance look-up by X beside a change read of the ground: its X, the pair of
// samples around it (see TerrainSpline::GetPointIndicesFromPositionX) and their bits. Owned by the
// body and carried from one refresh to the next (see IMotionResolver::SplinePositionBesideChange).
struct KeptSplinePosition {
  std::uint32_t x = 0;
  // The ground's samples when kept (null: nothing kept) and the first of the pair among them: the
  // pair is read only while the samples are still where they were.
  const SplinePoint* begin = nullptr;
  const SplinePoint* end = nullptr;
  const SplinePoint* pair = nullptr;
  std::uint32_t firstX = 0;
  std::uint32_t secondX = 0;
  std::uint32_t firstDistance = 0;
  std::uint32_t secondDistance = 0;
  float splinePosition = 0.0f;
};

// What GetPositionOnSplineFromPositionX at one X and GetNearestSplineWorldPosition at some probes read
// of the ground (see IMotionResolver::KeepReads), owned by the caller. The zones' first samples are
// kept here rather than in the ground's record: the nearest search reads them only to pick the zone
// whose first sample is nearest, so one that moved but stayed clearly farther than that one changes
// no answer, while any moved sample the record holds does.
struct KeptGroundReads {
  static constexpr std::size_t MaxProbes = 2;
  // The ground's record, with no zone range of its own (its samples and their bits).
  TerrainSpline::KeptReads samples;
  int zoneLow = 0, zoneHigh = -1;
  std::array<engine::Vector2, TerrainSpline::SplineZonesCount + 1> zoneStarts{};
  std::size_t probeCount = 0;
  std::array<engine::Vector2, MaxProbes> probes{};
  // Per probe, the zone whose first sample was nearest and its squared distance (in double). Only
  // while `apart`: every other zone start kept was farther by a clear margin, so rounding cannot
  // have picked another; otherwise every zone start must keep its bits.
  std::array<int, MaxProbes> nearestZone{};
  std::array<double, MaxProbes> nearestDistance{};
  bool apart = false;
};

class IMotionResolver {
 public:
  virtual ~IMotionResolver() = default;
  virtual float TotalSplineDistance() const = 0;
  virtual foundation::Bounds Bounds() const = 0;
  virtual float ClampPosition(float splinePosition) const = 0;
  virtual engine::Vector3 ResolvePosition(float splinePosition) const = 0;
  virtual engine::Vector3 ResolvePosition(float splinePosition, float worldPositionZ) const = 0;
  virtual float ResolveRotation(float splinePosition) const = 0;
  virtual float GetSplineTF(const engine::Vector3& worldPosition) const = 0;
  virtual float GetLeftBoundaryDistance(float splinePosition) const = 0;
  virtual float GetRightBoundaryDistance(float splinePosition) const = 0;
  virtual float GetNearestSplinePosition(const engine::Vector3& position) const = 0;
  virtual float GetSplinePosition(float splineTf) const = 0;
  virtual float GetSplineTF(float splinePosition) const = 0;
  virtual float GetSplinePositionFromPositionX(float positionX) const = 0;
  virtual engine::Vector2 GetPositionOnSplineFromPositionX(float positionX) const = 0;
  virtual engine::Vector3 GetNearestSplineWorldPosition(const engine::Vector3& worldPosition) const = 0;
  virtual std::vector<foundation::MinMaxFloat> GetAffectedZoneRangesX(engine::Vector2 center, float radius) const = 0;
  // Changes whenever any answer above may change (the ground, the borders); 0: unknown, so callers
  // keep no answers.
  virtual std::uint64_t AnswersRevision() const { return 0; }
  // Keeps into `kept` what GetPositionOnSplineFromPositionX(positionX) and GetNearestSplineWorldPosition
  // at each probe (by its X and Y) read of the ground, as TerrainSpline::KeepReads does; false where
  // nothing can be kept (by default, always).
  virtual bool KeepReads(float /*positionX*/, std::span<const engine::Vector2> /*probes*/,
                         KeptGroundReads& kept) const {
    kept.samples.spline = nullptr;
    return false;
  }
  // Whether those look-ups would now answer bit for bit as when `kept` was filled.
  virtual bool ReadsHold(const KeptGroundReads& /*kept*/) const { return false; }
  // Called from OnTerrainRefreshed with its record: the X whose GetPositionOnSplineFromPositionX
  // the change left as it was (see TerrainSpline::UntouchedByChange); by default none.
  virtual UntouchedX UntouchedByChange(const TerrainRefreshData& /*change*/) const { return {}; }
  // For a body at `positionX` hearing `change` from OnTerrainRefreshed: false where UntouchedByChange
  // does not hold the X (the ground under the body may have moved); else true, with
  // GetSplinePositionFromPositionX(positionX) in `splinePosition`. `kept` is the body's own.
  virtual bool SplinePositionBesideChange(const TerrainRefreshData& change, float positionX, KeptSplinePosition& kept,
                                          float& splinePosition) const;
  // SplinePositionBesideChange, and where it gives a position, whether ClampPosition moves it (into
  // `clamped`): one call for a body's whole refresh.
  virtual bool SplinePositionAndClampBesideChange(const TerrainRefreshData& change, float positionX,
                                                  KeptSplinePosition& kept, float& splinePosition, bool& clamped) const;
};

class MotionResolver final : public IMotionResolver {
 public:
  static constexpr float RotationOffset = -90.0f;

  void Initialize(TerrainSpline& terrainSpline, const foundation::Bounds& motionBounds);
  // Recomputes the borders after the ground changed.
  void Refresh();
  bool IsInitialized() const noexcept { return spline_ != nullptr; }
  // The ground the look-ups below read (null before Initialize): a caller that holds the game's own
  // resolver asks it directly, without a virtual call and its wrapper per look-up.
  const TerrainSpline* Ground() const noexcept { return spline_; }
  float MinSplineBorder() const noexcept { return min_border_; }
  float MaxSplineBorder() const noexcept { return max_border_; }

  // Every operation throws TerrainException "Motion resolver is not initialized." before Initialize.
  float TotalSplineDistance() const override;
  foundation::Bounds Bounds() const override;
  UntouchedX UntouchedByChange(const TerrainRefreshData& change) const override;
  // Inline: every moving body and every re-seat clamps, through the game's resolver without a
  // virtual call. Before Initialize, Spline() throws.
  float ClampPosition(float splinePosition) const override {
    if (spline_ == nullptr) Spline();
    return Clamped(splinePosition);
  }
  engine::Vector3 ResolvePosition(float splinePosition) const override;
  engine::Vector3 ResolvePosition(float splinePosition, float worldPositionZ) const override;
  float ResolveRotation(float splinePosition) const override;
  // 0 on a ground of zero length.
  float GetSplineTF(const engine::Vector3& worldPosition) const override;
  // Inline: a follower asks both every frame, through the game's resolver without a virtual call.
  float GetLeftBoundaryDistance(float splinePosition) const override {
    if (spline_ == nullptr) Spline();
    return std::fabs(splinePosition - min_border_);
  }
  float GetRightBoundaryDistance(float splinePosition) const override {
    if (spline_ == nullptr) Spline();
    return std::fabs(splinePosition - max_border_);
  }
  float GetNearestSplinePosition(const engine::Vector3& position) const override;
  float GetSplinePosition(float splineTf) const override;
  // 0 on a ground of zero length.
  float GetSplineTF(float splinePosition) const override;
  float GetSplinePositionFromPositionX(float positionX) const override;
  engine::Vector2 GetPositionOnSplineFromPositionX(float positionX) const override;
  engine::Vector3 GetNearestSplineWorldPosition(const engine::Vector3& worldPosition) const override;
  // X ranges of the runs of ground samples strictly inside the circle, left to right.
  std::vector<foundation::MinMaxFloat> GetAffectedZoneRangesX(engine::Vector2 center, float radius) const override;
  // The ground's revision within this setup's refreshes; never 0 once initialised. Inline: every
  // resting tilt asks it each frame.
  std::uint64_t AnswersRevision() const override {
    return spline_ == nullptr ? 0 : (refreshes_ << 40) ^ spline_->Revision();
  }
  // The ground's own: the two look-ups read nothing else. A zone start that moved holds where its X
  // kept its bits and it is still clearly farther from every probe than the probe's nearest one,
  // which kept its bits (see KeptGroundReads).
  bool KeepReads(float positionX, std::span<const engine::Vector2> probes, KeptGroundReads& kept) const override;
  bool ReadsHold(const KeptGroundReads& kept) const override;
  // Every body hears every refresh, and one beside the change (left of it, or anywhere when the sums
  // came out as before) reads the same two samples: while they keep their bits, so does the answer.
  bool SplinePositionBesideChange(const TerrainRefreshData& change, float positionX, KeptSplinePosition& kept,
                                  float& splinePosition) const override;
  bool SplinePositionAndClampBesideChange(const TerrainRefreshData& change, float positionX, KeptSplinePosition& kept,
                                          float& splinePosition, bool& clamped) const override;
  // SplinePositionAndClampBesideChange where its answer comes from the body's kept pair (a body
  // heard after the change was first asked about, beside it, at the X it kept): the same answers and
  // the same kept record, inline. False, with nothing written, where the full call must decide.
  bool KeptPairBesideChange(const TerrainRefreshData& change, float positionX, KeptSplinePosition& kept,
                            float& splinePosition, bool& clamped) const noexcept;
  // Whether the change was asked about already and may have moved the ground under `positionX`:
  // SplinePositionAndClampBesideChange would then answer false, so a body re-seats without asking.
  bool KnownTouchedUnder(const TerrainRefreshData& change, float positionX) const noexcept {
    const UntouchedMemo& memo = Memo();
    return spline_ != nullptr && memo.resolver == this && memo.change == &change &&
           memo.revision == spline_->Revision() && !memo.untouched.Holds(positionX);
  }

  static float SqrDistance2D(const engine::Vector3& a, const engine::Vector3& b);
  // ResolveRotation's angle in degrees of a ground normal, bit for bit the same for the same bits.
  static float SurfaceAngleOf(engine::Vector2 normal);

 private:
  // What the change left alone, asked once per change by the first listener that hears it.
  struct UntouchedMemo {
    const MotionResolver* resolver = nullptr;
    const TerrainRefreshData* change = nullptr;
    std::uint64_t revision = 0;
    UntouchedX untouched;
  };
  static UntouchedMemo& Memo() noexcept {
    thread_local UntouchedMemo memo;
    return memo;
  }
  // The spline's UntouchedByChange, kept in Memo for the change (the spline must be set).
  const UntouchedX& UntouchedKept(const TerrainRefreshData& change) const;
  float Clamped(float splinePosition) const noexcept { return std::clamp(splinePosition, clamp_low_, clamp_high_); }

  const TerrainSpline& Spline() const;
  // A border's distance at x and the pair it was read from: while X rise strictly everywhere, the
  // same X bits of the pair make it the pair again, and the same distance bits the same answer.
  struct KeptBorder {
    const SplinePoint* samples = nullptr;
    std::size_t count = 0;
    std::uint32_t x = 0;                    // the X asked, as bits
    int first = -1, second = -1;            // -1: nothing kept
    engine::Vector2 firstRead, secondRead;  // X and distance of each, as read
    float distance = 0.0f;
  };
  static float BorderAt(const TerrainSpline& spline, float x, KeptBorder& kept);

  TerrainSpline* spline_ = nullptr;
  foundation::Bounds motion_bounds_;
  float min_border_ = 0.0f;
  float max_border_ = 0.0f;
  // The borders in order, set with them: a border pair reversed by a degenerate box must not make
  // std::clamp undefined, and every body hearing a refresh clamps.
  float clamp_low_ = 0.0f;
  float clamp_high_ = 0.0f;
  KeptBorder kept_min_, kept_max_;
  std::uint64_t refreshes_ = 0;
};

inline bool MotionResolver::KeptPairBesideChange(const TerrainRefreshData& change, float positionX,
                                                 KeptSplinePosition& kept, float& splinePosition,
                                                 bool& clamped) const noexcept {
  const TerrainSpline* spline = spline_;
  if (spline == nullptr) return false;
  const UntouchedMemo& memo = Memo();
  if (memo.resolver != this || memo.change != &change || memo.revision != spline->Revision() ||
      !memo.untouched.Holds(positionX))
    return false;
  // As SplinePositionBesideChange: the same X, samples and pair X bits give the same pair.
  const std::vector<SplinePoint>& points = spline->SplinePoints();
  const SplinePoint* begin = points.data();
  const SplinePoint* pair = kept.pair;
  if (kept.x != std::bit_cast<std::uint32_t>(positionX) || kept.begin != begin || kept.end != begin + points.size() ||
      std::bit_cast<std::uint32_t>(pair[0].Position.x) != kept.firstX ||
      std::bit_cast<std::uint32_t>(pair[1].Position.x) != kept.secondX)
    return false;
  const std::uint32_t firstDistance = std::bit_cast<std::uint32_t>(pair[0].Distance);
  const std::uint32_t secondDistance = std::bit_cast<std::uint32_t>(pair[1].Distance);
  if (firstDistance != kept.firstDistance || secondDistance != kept.secondDistance) {
    // Right of a change the pair stays and only its distances moved.
    kept.splinePosition = TerrainSpline::DistanceOnPair(pair[0], pair[1], positionX);
    kept.firstDistance = firstDistance;
    kept.secondDistance = secondDistance;
  }
  splinePosition = kept.splinePosition;
  clamped = Clamped(splinePosition) != splinePosition;
  return true;
}

}  // namespace quillmoor::terrain
