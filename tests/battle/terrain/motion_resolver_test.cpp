#include "battle/terrain/motion_resolver.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/terrain/terrain_bounds_holder.h"
#include "battle/terrain/terrain_exceptions.h"
#include "terrain_test_support.h"

namespace quillmoor::terrain {
namespace {

using testing::FlatCurve;
using testing::MakeCurve;

foundation::Bounds XBox(float minX, float maxX) { return {{minX, -50, -50}, {maxX, 200, 50}}; }

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// Every field of a kept record, the distance by its bits.
auto Fields(const KeptSplinePosition& k) {
  return std::make_tuple(k.x, k.begin, k.end, k.pair, k.firstX, k.secondX, k.firstDistance, k.secondDistance,
                         Bits(k.splinePosition));
}

// Moves samples first … last by (dx, dy) through a record and refreshes the ground and the
// resolver, as the terrain does before it announces the change.
TerrainRefreshDataHandle MoveSamples(TerrainSpline& spline, MotionResolver& resolver, int first, int last, float dy,
                                     float dx = 0.0f) {
  auto record =
      TerrainRefreshDataPool::Take(spline.SplinePointsCount(), TerrainRefreshData::SourceType::TerrainSmoother);
  auto& points = spline.SplinePoints();
  for (int i = first; i <= last; ++i) {
    auto& point = points[static_cast<std::size_t>(i)];
    const engine::Vector2 old = point.Position;
    point.Position += engine::Vector2{dx, dy};
    record->AddControlPoint(i, old, point.Position);
  }
  record->Build();
  spline.Refresh(record->ExtendedAffectedPointIndices());
  resolver.Refresh();
  return record;
}

TEST(MotionResolverTest, ConvertsBetweenDistanceTfAndWorld) {
  auto curve = FlatCurve(40.0f, 2.0f);
  TerrainSpline spline(curve, 0.25f);
  MotionResolver resolver;
  resolver.Initialize(spline, XBox(2.0f, 38.0f));
  const float total = spline.TotalSplineDistance();
  EXPECT_FLOAT_EQ(resolver.TotalSplineDistance(), total);
  EXPECT_FLOAT_EQ(resolver.ClampPosition(-5.0f), 2.0f);
  EXPECT_FLOAT_EQ(resolver.ClampPosition(50.0f), 38.0f);
  EXPECT_FLOAT_EQ(resolver.ClampPosition(10.0f), 10.0f);
  EXPECT_EQ(resolver.ResolvePosition(10.0f), engine::Vector3(10.0f, 2.0f, 0.0f));
  EXPECT_EQ(resolver.ResolvePosition(10.0f, -3.0f), engine::Vector3(10.0f, 2.0f, -3.0f));
  EXPECT_FLOAT_EQ(resolver.GetSplineTF(10.0f), 10.0f / total);
  EXPECT_FLOAT_EQ(resolver.GetSplinePosition(0.5f), total / 2.0f);
  EXPECT_FLOAT_EQ(resolver.GetSplineTF(engine::Vector3(100.0f, 50.0f, 0.0f)), 1.0f);
  EXPECT_FLOAT_EQ(resolver.GetSplineTF(engine::Vector3(-100.0f, -50.0f, 0.0f)), 0.0f);
  EXPECT_FLOAT_EQ(resolver.GetLeftBoundaryDistance(1.0f), 1.0f);
  EXPECT_FLOAT_EQ(resolver.GetRightBoundaryDistance(30.0f), 8.0f);
  EXPECT_NEAR(resolver.GetNearestSplinePosition({12.3f, 9.0f, 4.0f}), 12.3f, 1e-4f);
  EXPECT_NEAR(resolver.GetNearestSplineWorldPosition({12.3f, 9.0f, 4.0f}).y, 2.0f, 1e-5f);
  EXPECT_FLOAT_EQ(resolver.GetSplinePositionFromPositionX(7.5f), 7.5f);
  EXPECT_EQ(resolver.GetPositionOnSplineFromPositionX(7.5f), engine::Vector2(7.5f, 2.0f));
}

TEST(MotionResolverTest, RotationFollowsTheSurface) {
  auto curve = MakeCurve({{0, 0}, {10, 0}, {20, 10}, {30, 0}});
  TerrainSpline spline(curve, 0.25f);
  MotionResolver resolver;
  resolver.Initialize(spline, XBox(0, 30));
  EXPECT_NEAR(resolver.ResolveRotation(5.0f), 0.0f, 1e-4f);
  EXPECT_NEAR(resolver.ResolveRotation(10.0f + 5.0f * std::sqrt(2.0f)), 45.0f, 1e-3f);
  EXPECT_NEAR(resolver.ResolveRotation(10.0f + 15.0f * std::sqrt(2.0f)), -45.0f, 1e-3f);
}

// The kept surface angles are the formula's bit for bit, whatever was asked before: normals that
// differ only in a zero's sign, a NaN, and more normals than are kept, asked over and over.
TEST(MotionResolverTest, AKeptSurfaceAngleIsTheFormulasBitForBit) {
  const auto formula = [](engine::Vector2 n) {
    return std::atan2(n.y, n.x) * 180.0f / std::numbers::pi_v<float> + MotionResolver::RotationOffset;
  };
  std::vector<engine::Vector2> normals = {{0.0f, 0.0f}, {-0.0f, 0.0f}, {0.0f, -0.0f}, {-0.0f, -0.0f},
                                          {0.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}};
  for (int i = 0; i < 200; ++i) {
    const float a = 0.013f * static_cast<float>(i);
    normals.push_back({-std::sin(a), std::cos(a)});
  }
  for (int pass = 0; pass < 3; ++pass) {
    for (std::size_t k = 0; k < normals.size(); ++k) {
      // Forward, backward, then every other one, so each is asked after different neighbours.
      const engine::Vector2 n = pass == 1 ? normals[normals.size() - 1 - k] : normals[pass == 2 ? (k * 2) % normals.size() : k];
      ASSERT_EQ(Bits(MotionResolver::SurfaceAngleOf(n)), Bits(formula(n))) << "pass " << pass << ", " << n.x << ", " << n.y;
    }
  }
}

TEST(MotionResolverTest, BordersFollowTheGroundAfterACrater) {
  auto curve = FlatCurve(40.0f);
  TerrainSpline spline(curve, 0.25f);
  MotionResolver resolver;
  resolver.Initialize(spline, XBox(10.0f, 30.0f));
  EXPECT_FLOAT_EQ(resolver.MinSplineBorder(), 10.0f);
  std::vector<int> changed;
  for (int i = 8; i <= 32; ++i) {
    spline.SplinePoints()[i].Position.y = (i % 2 == 0) ? -3.0f : 0.0f;
    changed.push_back(i);
  }
  spline.Refresh(changed);
  resolver.Refresh();
  EXPECT_GT(resolver.MinSplineBorder(), 10.0f);
  EXPECT_FLOAT_EQ(resolver.ClampPosition(0.0f), resolver.MinSplineBorder());
}

// The borders are the ground's own X look-ups bit for bit after every change: heights moved away
// from a border, under it, a border's sample pushed across it and back, a fall and its mending, a
// refresh that moved nothing and a height that is not a number; borders between samples, on them
// and beyond the ground's ends.
TEST(MotionResolverTest, TheBordersAreTheLookUpsBitForBitThroughEveryChange) {
  struct Move {
    const char* name;
    int first, last;
    float dy, dx;
  };
  const Move moves[] = {
      {"heights left of both borders", 5, 8, 0.5f, 0.0f},
      {"heights between the borders", 60, 70, -0.25f, 0.0f},
      {"a height under the lower border", 40, 41, 0.125f, 0.0f},
      {"the lower border's right sample pushed left across it", 41, 41, 0.0f, -0.2f},
      {"and back", 41, 41, 0.0f, 0.2f},
      {"a fall", 100, 100, 0.0f, -0.3f},
      {"the fall mended", 100, 100, 0.0f, 0.3f},
      {"nothing moved", 90, 90, 0.0f, 0.0f},
      {"a height under the upper border not a number", 120, 120, std::nanf(""), 0.0f},
  };
  const std::pair<float, float> borders[] = {{10.1f, 30.1f}, {10.0f, 30.0f}, {-5.0f, 45.0f}};
  for (const auto& [low, high] : borders) {
    SCOPED_TRACE("borders " + std::to_string(low) + " and " + std::to_string(high));
    auto curve = MakeCurve({{0.0f, 0.0f}, {20.0f, 3.0f}, {40.0f, -2.0f}});
    TerrainSpline spline(curve, 0.25f);
    MotionResolver resolver;
    resolver.Initialize(spline, XBox(low, high));
    for (const Move& move : moves) {
      SCOPED_TRACE(move.name);
      MoveSamples(spline, resolver, move.first, move.last, move.dy, move.dx);
      EXPECT_EQ(Bits(resolver.MinSplineBorder()), Bits(spline.GetDistanceFromPositionX(low)));
      EXPECT_EQ(Bits(resolver.MaxSplineBorder()), Bits(spline.GetDistanceFromPositionX(high)));
    }
  }
}

TEST(MotionResolverTest, AffectedRangesAreRunsOfSamplesInsideTheCircle) {
  // Two dips under a circle that misses the ridge between them.
  auto curve = MakeCurve({{0, 5}, {10, 5}, {12, 0}, {14, 5}, {16, 5}, {18, 0}, {20, 5}, {40, 5}});
  TerrainSpline spline(curve, 0.25f);
  MotionResolver resolver;
  resolver.Initialize(spline, XBox(0, 40));
  EXPECT_TRUE(resolver.GetAffectedZoneRangesX({15.0f, 50.0f}, 3.0f).empty());
  const auto ranges = resolver.GetAffectedZoneRangesX({15.0f, -1.0f}, 3.6f);
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_LT(ranges[0].MaxValue(), 14.0f);
  EXPECT_GT(ranges[1].MinValue(), 16.0f);
  EXPECT_LT(ranges[0].MinValue(), ranges[0].MaxValue());
  EXPECT_LT(ranges[1].MinValue(), ranges[1].MaxValue());
}

// A zero-width motion box and a ground of one sample (zero length) give finite answers.
TEST(MotionResolverTest, ZeroSizeBoundsAndTinyGroundStayFinite) {
  auto curve = FlatCurve(0.2f);
  TerrainSpline spline(curve, 0.25f);
  ASSERT_EQ(spline.SplinePointsCount(), 1);
  MotionResolver resolver;
  resolver.Initialize(spline, foundation::Bounds{{0.1f, 0, 0}, {0.1f, 0, 0}});
  EXPECT_FLOAT_EQ(resolver.TotalSplineDistance(), 0.0f);
  EXPECT_FLOAT_EQ(resolver.GetSplineTF(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(resolver.GetSplineTF(engine::Vector3(5.0f, 0.0f, 0.0f)), 0.0f);
  EXPECT_FLOAT_EQ(resolver.ClampPosition(3.0f), 0.0f);
  EXPECT_EQ(resolver.ResolvePosition(2.0f), engine::Vector3(0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(std::isfinite(resolver.ResolveRotation(2.0f)));
  EXPECT_TRUE(resolver.GetAffectedZoneRangesX({0, 0}, 5.0f).empty());

  auto wide = FlatCurve(20.0f);
  TerrainSpline flat(wide, 0.25f);
  resolver.Initialize(flat, foundation::Bounds{{7.0f, 0, 0}, {7.0f, 0, 0}});
  EXPECT_FLOAT_EQ(resolver.ClampPosition(0.0f), 7.0f);
  EXPECT_FLOAT_EQ(resolver.ClampPosition(19.0f), 7.0f);
}

// Each body keeps what it read from one change to the next; whatever happened to the ground between
// (changes it heard, changes it did not, pushes sideways, its own moves), the answer beside a change
// is the ground's own for that X, bit for bit, and none is given where the change is not known to
// leave the X alone.
TEST(MotionResolverTest, AKeptDistanceBesideAChangeIsTheGroundsOwnBitForBit) {
  TerrainRefreshDataPool::Reset();
  TerrainSpline spline(MakeCurve({{0, 0}, {8, 3}, {17, -1}, {26, 4}, {40, 1}}), 0.25f);
  MotionResolver resolver;
  resolver.Initialize(spline, XBox(1.0f, 39.0f));
  const int n = spline.SplinePointsCount();
  const auto X = [&spline](int i) { return spline.SplinePoints()[static_cast<std::size_t>(i)].Position.x; };
  struct Body {
    float x;
    float step;  // moved by this much before every change
    KeptSplinePosition kept;
    // The same body asked for its position and whether the borders move it, in one call.
    KeptSplinePosition keptWithClamp;
    // The same body asked as a body's refresh asks: its kept pair inline first, else the full call.
    KeptSplinePosition keptInline;
  };
  std::vector<Body> bodies = {
      {X(0) - 3.0f, 0.0f, {}, {}, {}},
      {X(0), 0.0f, {}, {}, {}},
      {0.5f * (X(0) + X(1)), 0.0f, {}, {}, {}},
      {X(42), 0.0f, {}, {}, {}},
      {0.5f * (X(42) + X(43)), 0.0f, {}, {}, {}},
      {X(75), 0.0f, {}, {}, {}},
      {X(100) + 0.1f, 0.0f, {}, {}, {}},
      {X(n - 1), 0.0f, {}, {}, {}},
      {X(n - 1) + 3.0f, 0.0f, {}, {}, {}},
      {X(30) + 0.05f, 0.07f, {}, {}, {}},
  };
  struct Step {
    const char* what;
    int first, last;  // negative: counted back from n
    float dy, dx;
    bool heard;
  };
  const Step steps[] = {
      {"the middle", 70, 80, 0.3f, 0.0f, true},
      {"the same place again", 70, 80, -0.2f, 0.0f, true},
      {"the left end", 1, 6, 0.4f, 0.0f, true},
      {"the right end", -10, -5, 0.4f, 0.0f, true},
      {"an unheard change on the left", 10, 20, 0.5f, 0.0f, false},
      {"the right part", 120, 130, -0.3f, 0.0f, true},
      {"an unheard push sideways", 40, 44, 0.0f, 0.05f, false},
      {"right of the push", 90, 95, 0.1f, 0.0f, true},
      {"a heard push sideways", 100, 102, 0.0f, 0.05f, true},
      {"left of everything but the ground's start", 1, 2, -0.1f, 0.0f, true},
      {"the middle once more", 60, 66, 0.2f, 0.0f, true},
  };
  bool heldSameAnswer = false;
  bool heldNewAnswer = false;
  bool heldClamped = false;
  bool heldFree = false;
  bool inlineSame = false;
  bool inlineMoved = false;
  bool inlineDeclined = false;
  std::vector<float> last(bodies.size(), 0.0f);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    for (Body& body : bodies) body.x += body.step;
    const auto record = MoveSamples(spline, resolver, s.first < 0 ? s.first + n : s.first,
                                    s.last < 0 ? s.last + n : s.last, s.dy, s.dx);
    if (!s.heard) continue;
    const UntouchedX untouched = spline.UntouchedByChange(*record);
    // Before anyone asked, the change is not known inline: what an earlier one left untouched is
    // not this one's.
    for (Body& body : bodies) {
      KeptSplinePosition copy = body.keptInline;
      float p = -1.0f;
      bool c = false;
      ASSERT_FALSE(resolver.KeptPairBesideChange(*record, body.x, copy, p, c)) << "x " << body.x;
      ASSERT_FALSE(resolver.KnownTouchedUnder(*record, body.x)) << "x " << body.x;
    }
    // The resolver's answer, asked first as a zone row asks it, is the ground's.
    const UntouchedX asked = resolver.UntouchedByChange(*record);
    ASSERT_EQ(Bits(asked.left), Bits(untouched.left));
    ASSERT_EQ(Bits(asked.right), Bits(untouched.right));
    // Read as a body's refresh reads: inline first, else the full call. The change was asked about
    // first, so even the first body may read inline.
    for (Body& body : bodies) {
      SCOPED_TRACE(::testing::Message() << "inline, x " << body.x);
      // Known now: touched exactly where the ground's answer does not hold the X.
      ASSERT_EQ(resolver.KnownTouchedUnder(*record, body.x), !untouched.Holds(body.x));
      const KeptSplinePosition before = body.keptInline;
      float inlinePosition = -1.0f;
      bool inlineClamped = false;
      const bool read = resolver.KeptPairBesideChange(*record, body.x, body.keptInline, inlinePosition, inlineClamped);
      if (!read) {
        // Declined with nothing written: the full call starts from the record as it was.
        inlineDeclined = true;
        ASSERT_EQ(Bits(inlinePosition), Bits(-1.0f));
        ASSERT_EQ(Fields(before), Fields(body.keptInline));
        if (!resolver.SplinePositionAndClampBesideChange(*record, body.x, body.keptInline, inlinePosition,
                                                         inlineClamped)) {
          ASSERT_FALSE(untouched.Holds(body.x));
          continue;
        }
      } else {
        (Bits(inlinePosition) == Bits(before.splinePosition) ? inlineSame : inlineMoved) = true;
      }
      ASSERT_TRUE(untouched.Holds(body.x));
      ASSERT_EQ(Bits(inlinePosition), Bits(resolver.GetSplinePositionFromPositionX(body.x)));
      ASSERT_EQ(inlineClamped, resolver.ClampPosition(inlinePosition) != inlinePosition);
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      Body& body = bodies[i];
      SCOPED_TRACE(::testing::Message() << "x " << body.x);
      float splinePosition = -1.0f;
      const bool held = resolver.SplinePositionBesideChange(*record, body.x, body.kept, splinePosition);
      ASSERT_EQ(held, untouched.Holds(body.x));
      float withClamp = -1.0f;
      bool clamped = false;
      ASSERT_EQ(resolver.SplinePositionAndClampBesideChange(*record, body.x, body.keptWithClamp, withClamp, clamped),
                held);
      if (!held) continue;
      ASSERT_EQ(Bits(splinePosition), Bits(resolver.GetSplinePositionFromPositionX(body.x)));
      (Bits(splinePosition) == Bits(last[i]) ? heldSameAnswer : heldNewAnswer) = true;
      last[i] = splinePosition;
      ASSERT_EQ(Bits(withClamp), Bits(splinePosition));
      ASSERT_EQ(clamped, resolver.ClampPosition(splinePosition) != splinePosition);
      (clamped ? heldClamped : heldFree) = true;
    }
    // Each body read inline gives the full call's answers and kept record, bit for bit.
    for (Body& body : bodies) ASSERT_EQ(Fields(body.keptInline), Fields(body.keptWithClamp)) << "x " << body.x;
  }
  EXPECT_TRUE(inlineSame);
  EXPECT_TRUE(inlineMoved);
  EXPECT_TRUE(inlineDeclined);
  // Both kinds came up: answers that stayed, and answers that a change beside them moved; and
  // bodies inside the borders as well as outside.
  EXPECT_TRUE(heldSameAnswer);
  EXPECT_TRUE(heldNewAnswer);
  EXPECT_TRUE(heldClamped);
  EXPECT_TRUE(heldFree);
}

// A kept answer is checked against the ground it is asked of, not the one it came from.
TEST(MotionResolverTest, AKeptDistanceIsReadAgainOnAnotherGroundOfAsManySamples) {
  TerrainRefreshDataPool::Reset();
  TerrainSpline first(MakeCurve({{0, 0}, {20, 4}, {40, 0}}), 0.25f);
  TerrainSpline second(MakeCurve({{0, 0}, {20, -4}, {40, 0}}), 0.25f);
  ASSERT_EQ(first.SplinePointsCount(), second.SplinePointsCount());
  MotionResolver resolver;
  KeptSplinePosition kept;
  const float x = 30.0f;
  for (TerrainSpline* spline : {&first, &second, &first}) {
    resolver.Initialize(*spline, XBox(1.0f, 39.0f));
    const auto record = MoveSamples(*spline, resolver, 140, 150, 0.1f);
    float splinePosition = -1.0f;
    ASSERT_TRUE(resolver.SplinePositionBesideChange(*record, x, kept, splinePosition));
    EXPECT_EQ(Bits(splinePosition), Bits(resolver.GetSplinePositionFromPositionX(x)));
  }
}

// Kept ground reads stand in for the look-ups only while those would answer bit for bit as when
// kept. The ground is flat but for one-sample spikes at the first samples of the zones at X 30 and
// 40 (zones start every 10) and a lower one at 50, so the zone start nearest to both probes is the
// one at 20, left of them, and a zone start that comes nearer moves the search's window and so its
// answer. Zone starts that move but stay clearly farther change no answer and keep the reads.
TEST(MotionResolverTest, KeptGroundReadsHoldOnlyWhileTheLookUpsAnswerAsBefore) {
  const auto ground = [] {
    return MakeCurve(
        {{0, 0}, {29, 0}, {30, 100}, {31, 0}, {39, 0}, {40, 100}, {41, 0}, {49, 0}, {50, 20}, {51, 0}, {80, 0}});
  };
  const float x = 35.5f;
  const std::vector<engine::Vector2> probes = {{34.0f, 1.0f}, {36.0f, 1.0f}};
  struct Case {
    const char* name;
    int first, last;
    float dy, dx;
    bool holds;
    bool answersMove;  // the change moves some answer, so a check that misses it shows
  };
  const Case cases[] = {
      {"a zone start right of the probes raised further", 50, 50, 10.0f, 0.0f, true, false},
      {"the zone start where the walk left stopped, lowered", 10, 10, -3.0f, 0.0f, true, false},
      {"the zone start where the walk right stopped, raised", 60, 60, 4.0f, 0.0f, true, false},
      {"a zone start past both stops", 70, 70, 5.0f, 0.0f, true, false},
      {"a spike lowered to the level of the probes: now nearest to the right one", 50, 50, -19.0f, 0.0f, false, true},
      {"the nearest zone start nudged", 20, 20, 0.001f, 0.0f, false, false},
      {"the nearest zone start lifted away: the one left of it is nearest now", 20, 20, 50.0f, 0.0f, false, true},
      {"a zone start moved along X", 60, 60, 0.0f, 0.5f, false, false},
      {"samples under the probes", 33, 37, 0.2f, 0.0f, false, true},
  };
  const auto same = [](engine::Vector2 a, engine::Vector2 b) { return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerrainRefreshDataPool::Reset();
    auto curve = ground();
    TerrainSpline spline(curve, 1.0f);
    ASSERT_EQ(spline.ZoneSize(), 10);
    MotionResolver resolver;
    resolver.Initialize(spline, XBox(1.0f, 79.0f));
    const auto answers = [&] {
      std::vector<engine::Vector2> found = {resolver.GetPositionOnSplineFromPositionX(x)};
      for (const engine::Vector2 probe : probes)
        found.push_back(resolver.GetNearestSplineWorldPosition({probe.x, probe.y, 0.0f}).XY());
      return found;
    };
    const std::vector<engine::Vector2> before = answers();
    KeptGroundReads kept;
    ASSERT_TRUE(resolver.KeepReads(x, probes, kept));
    ASSERT_TRUE(kept.apart);
    EXPECT_TRUE(resolver.ReadsHold(kept));
    MoveSamples(spline, resolver, c.first, c.last, c.dy, c.dx);
    const std::vector<engine::Vector2> after = answers();
    bool allSame = true;
    for (std::size_t k = 0; k < before.size(); ++k) allSame &= same(before[k], after[k]);
    EXPECT_EQ(resolver.ReadsHold(kept), c.holds);
    if (resolver.ReadsHold(kept)) {
      EXPECT_TRUE(allSame);
    }
    EXPECT_EQ(!allSame, c.answersMove);
  }
  {
    SCOPED_TRACE("another ground, samples taken for writing, a resolver of nothing");
    TerrainRefreshDataPool::Reset();
    auto curve = ground();
    TerrainSpline spline(curve, 1.0f);
    TerrainSpline other(curve, 1.0f);
    MotionResolver resolver;
    resolver.Initialize(spline, XBox(1.0f, 79.0f));
    KeptGroundReads kept;
    ASSERT_TRUE(resolver.KeepReads(x, probes, kept));
    MotionResolver otherResolver;
    otherResolver.Initialize(other, XBox(1.0f, 79.0f));
    EXPECT_FALSE(otherResolver.ReadsHold(kept));
    spline.SplinePoints();
    EXPECT_FALSE(resolver.ReadsHold(kept));
    EXPECT_FALSE(resolver.KeepReads(x, probes, kept));
    EXPECT_FALSE(resolver.ReadsHold(kept));
    EXPECT_FALSE(MotionResolver{}.ReadsHold(kept));
  }
}

// Two zone starts as near to a probe as each other: which one the search took is a matter of
// rounding, so none of them may move, even where the move looks far.
TEST(MotionResolverTest, KeptGroundReadsOnATieBetweenZoneStartsHoldOnlyWhileTheyKeepTheirBits) {
  TerrainRefreshDataPool::Reset();
  auto curve = FlatCurve(80.0f);
  TerrainSpline spline(curve, 1.0f);
  MotionResolver resolver;
  resolver.Initialize(spline, XBox(1.0f, 79.0f));
  const std::vector<engine::Vector2> probes = {{35.0f, 1.0f}};
  KeptGroundReads kept;
  ASSERT_TRUE(resolver.KeepReads(35.0f, probes, kept));
  EXPECT_FALSE(kept.apart);
  ASSERT_LE(kept.zoneLow, 2);
  MoveSamples(spline, resolver, 20, 20, -5.0f);
  EXPECT_FALSE(resolver.ReadsHold(kept));
}

TEST(MotionResolverTest, UseBeforeInitializeThrows) {
  MotionResolver resolver;
  EXPECT_THROW(resolver.ResolvePosition(1.0f), TerrainException);
  EXPECT_THROW(resolver.ClampPosition(1.0f), TerrainException);
  // Nothing is known beside a change either: the caller re-seats, which throws.
  TerrainRefreshDataPool::Reset();
  const auto record = TerrainRefreshDataPool::Take(10, TerrainRefreshData::SourceType::Other);
  KeptSplinePosition kept;
  float splinePosition = 0.0f;
  EXPECT_FALSE(resolver.SplinePositionBesideChange(*record, 1.0f, kept, splinePosition));
}

TEST(TerrainBoundsHolderTest, TemplateDefaultsGiveTheFiveBoxes) {
  auto curve = MakeCurve({{-80, 4}, {0, 10}, {80, 2}});
  TerrainBoundsHolder holder(curve, 200.0f, 2.0f, 50.0f, 20.0f, 20.0f, 5.0f);
  EXPECT_EQ(holder.LevelBounds().min, engine::Vector3(-80, -50, -50));
  EXPECT_EQ(holder.LevelBounds().max, engine::Vector3(80, 200, 50));
  EXPECT_EQ(holder.BoundsCenter(), engine::Vector3(0, 75, 0));
  EXPECT_EQ(holder.MotionBounds().min.x, -78.0f);
  EXPECT_EQ(holder.MotionBounds().max.x, 78.0f);
  EXPECT_EQ(holder.TerrainBounds().min, engine::Vector3(-80, -46, -50));
  EXPECT_EQ(holder.TerrainBounds().max, engine::Vector3(80, 4, 50));
  EXPECT_EQ(holder.DestructibleTerrainBounds().min.y, -26.0f);
  EXPECT_EQ(holder.DestructibleTerrainBounds().max.y, 4.0f);
  EXPECT_EQ(holder.VisibleBounds().min, engine::Vector3(-75, -25, -50));
  EXPECT_EQ(holder.VisibleBounds().max, engine::Vector3(75, 195, 50));
  holder.SetMotionBounds(XBox(-10, 10));
  EXPECT_EQ(holder.MotionBounds().min.x, -10.0f);

  EXPECT_EQ(TerrainBoundsHolder::GetTerrainBounds(engine::BezierCurve{}, 50.0f), foundation::Bounds{});
}

}  // namespace
}  // namespace quillmoor::terrain
