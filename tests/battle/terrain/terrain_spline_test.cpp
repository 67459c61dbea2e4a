#include "battle/terrain/terrain_spline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "battle/terrain/spline_controller.h"
#include "battle/terrain/terrain_exceptions.h"
#include "terrain_test_support.h"

namespace quillmoor::terrain {
namespace {

using engine::Vector2;
using testing::FlatCurve;
using testing::MakeCurve;

class TerrainSplineTest : public ::testing::Test {
 protected:
  void SetUp() override { TerrainRefreshDataPool::Reset(); }
};

std::uint32_t BitsOf(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

void ExpectZonesContiguous(const TerrainSpline& spline) {
  const auto& zones = spline.Zones();
  ASSERT_FALSE(zones.empty());
  ASSERT_LE(zones.size(), static_cast<std::size_t>(TerrainSpline::SplineZonesCount + 1));
  EXPECT_EQ(zones.front().StartIndex, 0);
  EXPECT_EQ(zones.back().EndIndex, spline.SplinePointsCount() - 1);
  for (std::size_t z = 0; z < zones.size(); ++z) {
    EXPECT_EQ(zones[z].StartSplinePoint, &spline.SplinePoints()[static_cast<std::size_t>(zones[z].StartIndex)]);
    EXPECT_EQ(zones[z].EndSplinePoint, &spline.SplinePoints()[static_cast<std::size_t>(zones[z].EndIndex)]);
    if (z > 0) {
      EXPECT_EQ(zones[z].StartIndex, zones[z - 1].EndIndex);
    }
  }
}

TEST_F(TerrainSplineTest, SamplesEverySegmentWidthWithDistancesAndNormals) {
  auto curve = FlatCurve(25.0f, 3.0f);
  TerrainSpline spline(curve, 0.25f);
  ASSERT_EQ(spline.SplinePointsCount(), 100);
  EXPECT_FLOAT_EQ(spline.SplinePoints()[10].Position.x, 2.5f);
  EXPECT_FLOAT_EQ(spline.SplinePoints()[10].Position.y, 3.0f);
  EXPECT_FLOAT_EQ(spline.SplinePoints()[10].Distance, 2.5f);
  EXPECT_FLOAT_EQ(spline.TotalSplineDistance(), 24.75f);
  EXPECT_EQ(spline.SplinePoints()[5].Normal, Vector2(0.0f, 1.0f));
  // 100 samples: zones of 12, eight full ones and a ninth of the remainder.
  EXPECT_EQ(spline.ZoneSize(), 12);
  EXPECT_EQ(spline.Zones().size(), 9u);
  ExpectZonesContiguous(spline);
}

TEST_F(TerrainSplineTest, CountMultipleOfEightLeavesNinthZoneEmpty) {
  auto curve = FlatCurve(16.0f);
  TerrainSpline spline(curve, 0.25f);
  ASSERT_EQ(spline.SplinePointsCount(), 64);
  EXPECT_EQ(spline.Zones().size(), 8u);
  ExpectZonesContiguous(spline);
  EXPECT_EQ(spline.GetPointIndicesFromDistance(15.75f), (std::pair<int, int>{62, 63}));
  EXPECT_FLOAT_EQ(spline.GetPositionFromDistance(7.9f).x, 7.9f);
}

TEST_F(TerrainSplineTest, ThePairAroundADistanceEndsAtTheFirstSampleBeyondIt) {
  auto curve = FlatCurve(25.0f, 3.0f);
  TerrainSpline spline(curve, 0.25f);
  ASSERT_EQ(spline.ZoneSize(), 12);
  struct Case {
    float distance;
    std::pair<int, int> pair;
  };
  const auto check = [&spline](const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "distance " << c.distance);
      EXPECT_EQ(spline.GetPointIndicesFromDistance(c.distance), c.pair);
    }
  };
  // A sample's own distance belongs to the pair after it, except at a zone's last sample, which
  // keeps its zone's last pair; before the start and past the end the end pairs answer.
  check({{-1.0f, {0, 1}}, {0.0f, {0, 1}}, {0.1f, {0, 1}}, {0.25f, {1, 2}}, {2.8f, {11, 12}}, {3.0f, {11, 12}},
         {3.1f, {12, 13}}, {24.0f, {95, 96}}, {24.75f, {98, 99}}, {30.0f, {98, 99}}, {std::nanf(""), {98, 99}}});

  // Sample 5 onto sample 4: a zero-length segment, two samples at one distance.
  spline.SplinePoints()[5].Position = spline.SplinePoints()[4].Position;
  spline.Refresh({5});
  ASSERT_FLOAT_EQ(spline.SplinePoints()[5].Distance, spline.SplinePoints()[4].Distance);
  check({{0.99f, {3, 4}}, {1.0f, {5, 6}}, {1.4f, {5, 6}}, {1.5f, {6, 7}}});

  // A broken sample makes every distance from it on NaN: no order is left to search by.
  spline.SplinePoints()[20].Position.y = std::nanf("");
  spline.Refresh({20});
  check({{1.0f, {5, 6}}, {2.9f, {11, 12}}, {4.0f, {98, 99}}, {20.0f, {98, 99}}});
}

TEST_F(TerrainSplineTest, SlopeNormalsPointUpAndLastNormalIsVertical) {
  auto curve = MakeCurve({{0, 0}, {10, 10}});
  TerrainSpline spline(curve, 0.25f);
  const auto& points = spline.SplinePoints();
  const float h = std::sqrt(0.5f);
  EXPECT_NEAR(points[3].Normal.x, -h, 1e-5f);
  EXPECT_NEAR(points[3].Normal.y, h, 1e-5f);
  EXPECT_EQ(points.back().Normal, Vector2(0.0f, 1.0f));
  EXPECT_NEAR(points[4].Distance, std::sqrt(2.0f), 1e-4f);
}

TEST_F(TerrainSplineTest, DistanceLookupsClampAndResolveZoneBoundaries) {
  auto curve = MakeCurve({{0, 0}, {10, 0}, {20, 5}});
  TerrainSpline spline(curve, 0.25f);
  const auto& points = spline.SplinePoints();
  const int boundary = spline.Zones()[3].EndIndex;
  EXPECT_EQ(spline.GetPositionFromDistance(points[static_cast<std::size_t>(boundary)].Distance),
            points[static_cast<std::size_t>(boundary)].Position);

  EXPECT_EQ(spline.GetPositionFromDistance(-5.0f), points.front().Position);
  const int n = spline.SplinePointsCount();
  EXPECT_EQ(spline.GetPositionFromDistance(spline.TotalSplineDistance() + 5.0f), points.back().Position);
  EXPECT_EQ(spline.GetNormalFromDistance(spline.TotalSplineDistance() + 5.0f),
            points[static_cast<std::size_t>(n - 2)].Normal);
}

TEST_F(TerrainSplineTest, XLookupsBlendBetweenSamplesAndClampAtEnds) {
  auto curve = MakeCurve({{0, 0}, {10, 0}, {20, 10}});
  TerrainSpline spline(curve, 0.25f);
  EXPECT_FLOAT_EQ(spline.GetDistanceFromPositionX(5.1f), 5.1f);
  EXPECT_NEAR(spline.GetPositionOnSplineFromPositionX(15.1f).y, 5.1f, 1e-4f);
  EXPECT_FLOAT_EQ(spline.GetDistanceFromPositionX(-3.0f), 0.0f);
  EXPECT_EQ(spline.GetPositionOnSplineFromPositionX(-3.0f), spline.SplinePoints().front().Position);
  EXPECT_FLOAT_EQ(spline.GetDistanceFromPositionX(100.0f), spline.TotalSplineDistance());
  auto [a, b] = spline.GetPointsFromPositionX(100.0f);
  EXPECT_EQ(b, &spline.SplinePoints().back());
  EXPECT_EQ(a + 1, b);
}

TEST_F(TerrainSplineTest, NearestPointSearchUsesTheRightSegments) {
  auto curve = FlatCurve(25.0f);
  TerrainSpline spline(curve, 0.25f);
  const auto& points = spline.SplinePoints();
  float lerp = -1.0f;
  // Nearest sample is the first: segments (0,1) and (1,2) are tried, and the left one wins.
  auto [a, b] = spline.GetNearestPointsFromPosition({0.1f, 2.0f}, lerp);
  EXPECT_EQ(a, &points[0]);
  EXPECT_EQ(b, &points[1]);
  EXPECT_NEAR(lerp, 0.4f, 1e-5f);
  EXPECT_NEAR(spline.GetNearestSplinePointDistance({0.1f, 2.0f, 0.0f}), 0.1f, 1e-5f);
  EXPECT_FLOAT_EQ(spline.GetNearestSplinePointDistance({-1.0f, 2.0f, 0.0f}), 0.0f);

  auto [c, d] = spline.GetNearestPointsFromPosition({10.1f, 3.0f}, lerp);
  EXPECT_EQ(c, &points[40]);
  EXPECT_EQ(d, &points[41]);
  EXPECT_NEAR(lerp, 0.4f, 1e-4f);
  EXPECT_NEAR(spline.GetNearestSplinePointDistance({10.1f, 3.0f, 7.0f}), 10.1f, 1e-4f);
  const auto world = spline.GetNearestSplineWorldPosition({10.1f, 3.0f, 7.0f});
  EXPECT_NEAR(world.x, 10.1f, 1e-4f);
  EXPECT_EQ(world.y, 0.0f);
  EXPECT_EQ(world.z, 0.0f);

  // Beyond the right end the nearest sample is its window's end: the two segments before it.
  auto [e, f] = spline.GetNearestPointsFromPosition({30.0f, 0.0f}, lerp);
  EXPECT_EQ(e, &points[98]);
  EXPECT_EQ(f, &points[99]);
}

// Answers are remembered by ground revision and exact position: asking again after the ground
// changed, or of another ground of the same shape, must not hand back an old answer.
TEST_F(TerrainSplineTest, NearestPointAnswersFollowGroundChanges) {
  auto curve = FlatCurve(25.0f);
  TerrainSpline spline(curve, 0.25f);
  TerrainSpline twin(curve, 0.25f);
  const Vector2 probe{10.1f, 3.0f};
  float lerp = -1.0f;
  auto [a, b] = spline.GetNearestPointsFromPosition(probe, lerp);
  EXPECT_EQ(a - spline.SplinePoints().data(), 40);
  EXPECT_EQ(b - spline.SplinePoints().data(), 41);
  EXPECT_NEAR(spline.GetNearestSplineWorldPosition({probe.x, probe.y, 0.0f}).y, 0.0f, 1e-6f);

  // A peak under the probe is now nearest.
  auto& points = spline.SplinePoints();
  points[45].Position = {10.1f, 2.9f};
  const auto holdsPeak = [&](TerrainSpline::PointPair pair) {
    return pair.first == &points[45] || pair.second == &points[45];
  };
  EXPECT_TRUE(holdsPeak(spline.GetNearestPointsFromPosition(probe, lerp)));
  EXPECT_NEAR(spline.GetNearestSplineWorldPosition({probe.x, probe.y, 0.0f}).y, 2.9f, 0.1f);
  spline.Refresh({44, 45, 46});
  EXPECT_TRUE(holdsPeak(spline.GetNearestPointsFromPosition(probe, lerp)));

  // The unchanged twin still answers from its own flat samples.
  auto [c, d] = twin.GetNearestPointsFromPosition(probe, lerp);
  EXPECT_EQ(c - twin.SplinePoints().data(), 40);
  EXPECT_EQ(d - twin.SplinePoints().data(), 41);
  EXPECT_NEAR(lerp, 0.4f, 1e-4f);
  EXPECT_NEAR(twin.GetNearestSplinePointDistance({probe.x, probe.y, 0.0f}), 10.1f, 1e-4f);
}

// The nearest-pair search as a plain walk over its two zones: the first sample of the least
// distance, then the nearer of its two segments.
std::pair<int, int> NearestPairByWalk(const TerrainSpline& spline, Vector2 position, float& lerp) {
  const auto& points = spline.SplinePoints();
  const auto at = [&](int i) { return points[static_cast<std::size_t>(i)].Position; };
  const int count = spline.SplinePointsCount();
  lerp = 0.0f;
  if (count == 1) return {0, 0};
  const int z = spline.GetNearestZoneIndexFromPosition(position);
  const int start = spline.Zones()[static_cast<std::size_t>(std::max(z - 1, 0))].StartIndex;
  const int end = spline.Zones()[static_cast<std::size_t>(z)].EndIndex;
  int best = start;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (int i = start; i <= end; ++i) {
    const float d = (at(i) - position).SqrMagnitude();
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  const auto onSegment = [&](Vector2 from, Vector2 to) {
    const Vector2 direction = to - from;
    const float length = direction.SqrMagnitude();
    if (!(length > 0.0f)) return from;
    const Vector2 offset = position - from;
    return from + direction * std::clamp((offset.x * direction.x + offset.y * direction.y) / length, 0.0f, 1.0f);
  };
  if (count == 2) {
    lerp = TerrainSpline::GetLerpValue(onSegment(at(0), at(1)), at(0), at(1));
    return {0, 1};
  }
  int middle = best == end ? best - 1 : best;
  if (best == 0 || end <= start) middle = 1;
  middle = std::clamp(middle, 1, count - 2);
  const Vector2 onLeft = onSegment(at(middle - 1), at(middle));
  const Vector2 onRight = onSegment(at(middle), at(middle + 1));
  const bool left = (position - onLeft).SqrMagnitude() < (position - onRight).SqrMagnitude();
  const int a = left ? middle - 1 : middle;
  lerp = TerrainSpline::GetLerpValue(left ? onLeft : onRight, at(a), at(a + 1));
  return {a, a + 1};
}

// The search finds the walk's pair, bit for bit, on grounds whose X rise and on grounds where they
// do not (a crater's edge pushed past its neighbour before the refresh), each shape before and after
// a refresh, with samples and zone starts at equal distance on both sides of a probe and probes far
// off the ground.
TEST_F(TerrainSplineTest, TheNearestPairIsTheWalksOnEveryKindOfGround) {
  struct Case {
    const char* name;
    void (*shape)(std::vector<SplinePoint>&);
  };
  const Case cases[] = {
      {"flat", [](std::vector<SplinePoint>&) {}},
      {"rolling hills",
       [](std::vector<SplinePoint>& points) {
         for (auto& point : points) point.Position.y = 3.0f * std::sin(point.Position.x * 0.7f);
       }},
      {"a wall of equal X",
       [](std::vector<SplinePoint>& points) {
         for (std::size_t i = 40; i < 48; ++i) points[i].Position = {10.0f, static_cast<float>(i - 40)};
       }},
      {"an overhang", [](std::vector<SplinePoint>& points) {
         points[41].Position.x = points[43].Position.x + 0.1f;
         points[42].Position.y = 1.5f;
       }},
      {"a sample far to the side", [](std::vector<SplinePoint>& points) { points[30].Position.x = 80.0f; }},
      // Zones start every 12 samples: the zones' first samples no longer lie in order of X.
      {"a zone's first sample pushed back past the zone before",
       [](std::vector<SplinePoint>& points) { points[24].Position = {1.0f, 0.5f}; }},
      {"a sample not a number",
       [](std::vector<SplinePoint>& points) { points[44].Position.x = std::numeric_limits<float>::quiet_NaN(); }},
      // X still rise, so the search looks outward from a probe's X; the walk never takes a NaN distance.
      {"a sample's height not a number",
       [](std::vector<SplinePoint>& points) { points[44].Position.y = std::numeric_limits<float>::quiet_NaN(); }},
      // Below the ground halfway between two zone starts, the pit is nearer than both: only the
      // lower of the two equally near zones holds it.
      {"a pit before a zone start", [](std::vector<SplinePoint>& points) { points[11].Position.y = -3.0f; }},
      {"saw teeth", [](std::vector<SplinePoint>& points) {
         for (std::size_t i = 0; i < points.size(); ++i) points[i].Position.y = (i % 2 == 0) ? 0.0f : 0.5f;
       }},
  };
  std::vector<Vector2> probes;
  for (float x = -2.0f; x <= 27.0f; x += 0.37f)
    for (float y : {-4.0f, 0.0f, 0.25f, 1.0f, 6.0f}) probes.push_back({x, y});
  // Exactly between two samples, level with them, and straight above a sample.
  for (float x : {10.125f, 10.0f, 12.375f, 0.0f, 24.75f}) probes.push_back({x, 0.0f});
  for (float x : {10.125f, 10.0f, 5.5f}) probes.push_back({x, 2.0f});
  // Halfway between two zone starts (every 3 in X), on the ground, above and below it.
  for (float x : {1.5f, 4.5f, 10.5f, 22.5f})
    for (float y : {0.0f, 2.0f, -3.0f, -7.0f}) probes.push_back({x, y});
  probes.push_back({1.0e30f, 1.0e30f});
  probes.push_back({-1.0e30f, 0.0f});
  probes.push_back({12.0f, std::numeric_limits<float>::infinity()});
  probes.push_back({std::numeric_limits<float>::quiet_NaN(), 1.0f});
  for (const Case& c : cases) {
    for (const bool refreshed : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.name << (refreshed ? ", refreshed" : ""));
      auto curve = FlatCurve(25.0f);
      TerrainSpline spline(curve, 0.25f);
      const TerrainSpline& view = spline;
      c.shape(spline.SplinePoints());
      if (refreshed) {
        std::vector<int> all(static_cast<std::size_t>(spline.SplinePointsCount()));
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
        spline.Refresh(all);
      }
      for (const Vector2 probe : probes) {
        SCOPED_TRACE(::testing::Message() << probe.x << ", " << probe.y);
        float expectedLerp = -1.0f;
        const auto expected = NearestPairByWalk(view, probe, expectedLerp);
        float lerp = -2.0f;
        const auto [a, b] = spline.GetNearestPointsFromPosition(probe, lerp);
        // Through the const view: taking the samples for writing would undo the refresh.
        EXPECT_EQ(a - view.SplinePoints().data(), expected.first);
        EXPECT_EQ(b - view.SplinePoints().data(), expected.second);
        if (!std::isnan(expectedLerp)) {
          EXPECT_EQ(lerp, expectedLerp);
        }
      }
    }
  }
}

// The outward search on grounds whose X rise strictly after their refresh gives the walk's pair,
// blend, point and distance along the ground bit for bit: random probes, probes on samples and
// zone starts, halfway between equally near samples, far off the ground (where squared gaps
// overflow), on rough, steep, jittered and tiny grounds, and beside a segment of no length.
TEST_F(TerrainSplineTest, TheOutwardSearchIsTheWalkBitForBit) {
  // A fixed xorshift: the same probes on every platform.
  std::uint32_t state = 0x9E3779B9u;
  const auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  const auto uniform = [&](float low, float high) {
    return low + (high - low) * static_cast<float>(next() >> 8) / static_cast<float>(1u << 24);
  };
  struct Case {
    const char* name;
    float width;
    void (*shape)(std::vector<SplinePoint>&, const std::function<float(float, float)>&);
  };
  using Uniform = const std::function<float(float, float)>&;
  const Case cases[] = {
      {"flat", 30.0f, [](std::vector<SplinePoint>&, Uniform) {}},
      {"rough", 30.0f,
       [](std::vector<SplinePoint>& points, Uniform u) {
         for (auto& point : points) point.Position.y = u(-2.0f, 2.0f);
       }},
      {"cliffs a hair apart in X", 30.0f,
       [](std::vector<SplinePoint>& points, Uniform) {
         for (std::size_t i = 0; i < points.size(); ++i) {
           points[i].Position.y = static_cast<float>(i / 13 % 2) * 30.0f;
           if (i % 13 == 0 && i > 0) points[i].Position.x = points[i - 1].Position.x + 1.0e-4f;
         }
       }},
      {"samples pushed sideways off the grid", 30.0f,
       [](std::vector<SplinePoint>& points, Uniform u) {
         for (auto& point : points) {
           point.Position.x += u(-0.1f, 0.1f);
           point.Position.y = 2.0f * std::sin(point.Position.x * 0.9f);
         }
       }},
      {"squeezed to the left half", 30.0f,
       [](std::vector<SplinePoint>& points, Uniform) {
         for (auto& point : points) point.Position.x *= 0.5f;
       }},
      {"saw teeth", 30.0f,
       [](std::vector<SplinePoint>& points, Uniform) {
         for (std::size_t i = 0; i < points.size(); ++i) points[i].Position.y = (i % 2 == 0) ? 0.0f : 0.5f;
       }},
      // X still rise: far off, every distance is infinite or not a number, and none is taken.
      {"the first heights not a number", 30.0f,
       [](std::vector<SplinePoint>& points, Uniform) {
         points[0].Position.y = points[1].Position.y = std::numeric_limits<float>::quiet_NaN();
       }},
      // Not rising there: the zones' scan, then a segment of no length beside the nearest sample.
      {"two samples at one point", 30.0f,
       [](std::vector<SplinePoint>& points, Uniform) { points[41].Position = points[40].Position; }},
      {"three samples", 0.6f, [](std::vector<SplinePoint>& points, Uniform) { points[1].Position.y = 0.2f; }},
      {"two samples", 0.3f, [](std::vector<SplinePoint>& points, Uniform) { points[1].Position.y = -0.1f; }},
      {"one sample", 0.1f, [](std::vector<SplinePoint>&, Uniform) {}},
  };
  const float inf = std::numeric_limits<float>::infinity();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerrainSpline spline(FlatCurve(c.width), 0.25f);
    const TerrainSpline& view = spline;
    c.shape(spline.SplinePoints(), uniform);
    std::vector<int> all(static_cast<std::size_t>(spline.SplinePointsCount()));
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    spline.Refresh(all);
    const auto& points = view.SplinePoints();
    std::vector<Vector2> probes;
    for (int k = 0; k < 1500; ++k) probes.push_back({uniform(-3.0f, c.width + 3.0f), uniform(-8.0f, 35.0f)});
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Vector2 p = points[i].Position;
      probes.push_back(p);
      probes.push_back(p + Vector2{0.0f, 1.0f});
      if (i + 1 < points.size()) {
        // Level with both ends of a flat segment and halfway: at equal distance from both.
        const Vector2 q = points[i + 1].Position;
        probes.push_back({p.x + (q.x - p.x) * 0.5f, p.y});
        probes.push_back({p.x + (q.x - p.x) * 0.5f, p.y + 0.75f});
      }
    }
    const auto& zones = view.Zones();
    for (std::size_t z = 0; z < zones.size(); ++z) {
      const Vector2 p = zones[z].StartSplinePoint->Position;
      for (const float dy : {0.0f, 3.0f, -3.0f}) probes.push_back(p + Vector2{0.0f, dy});
      // Halfway between two zone starts, where both are equally near.
      if (z + 1 < zones.size()) {
        const Vector2 q = zones[z + 1].StartSplinePoint->Position;
        for (const float dy : {0.0f, 3.0f, -30.0f}) probes.push_back({p.x + (q.x - p.x) * 0.5f, p.y + dy});
      }
    }
    for (const Vector2 far : {Vector2{1.0e30f, 0.0f}, Vector2{-1.0e30f, 0.0f}, Vector2{0.0f, 1.0e30f},
                              Vector2{1.0e20f, 1.0e20f}, Vector2{-1.0e20f, 5.0f}, Vector2{c.width * 0.5f, -1.0e25f},
                              Vector2{3.0e38f, -3.0e38f}, Vector2{inf, 0.0f}, Vector2{1.0f, -inf}})
      probes.push_back(far);
    for (const Vector2 probe : probes) {
      SCOPED_TRACE(::testing::Message() << probe.x << ", " << probe.y);
      float expectedLerp = -1.0f;
      const auto [a, b] = NearestPairByWalk(view, probe, expectedLerp);
      const Vector2 pa = points[static_cast<std::size_t>(a)].Position;
      const Vector2 pb = points[static_cast<std::size_t>(b)].Position;
      const Vector2 walked = pa + (pb - pa) * std::clamp(expectedLerp, 0.0f, 1.0f);
      const float da = points[static_cast<std::size_t>(a)].Distance;
      const float db = points[static_cast<std::size_t>(b)].Distance;
      const float walkedDistance = da + std::clamp(expectedLerp, 0.0f, 1.0f) * (db - da);
      // Bit for bit, or both not a number.
      const auto same = [](float found, float walked) {
        return BitsOf(found) == BitsOf(walked) || (std::isnan(found) && std::isnan(walked));
      };
      float lerp = -2.0f;
      const auto [first, second] = spline.GetNearestPointsFromPosition(probe, lerp);
      EXPECT_EQ(first - points.data(), a);
      EXPECT_EQ(second - points.data(), b);
      EXPECT_TRUE(same(lerp, expectedLerp)) << lerp << " for " << expectedLerp;
      const engine::Vector3 found = view.GetNearestSplineWorldPosition({probe.x, probe.y, 0.0f});
      EXPECT_TRUE(same(found.x, walked.x)) << found.x << " for " << walked.x;
      EXPECT_TRUE(same(found.y, walked.y)) << found.y << " for " << walked.y;
      const float distance = view.GetNearestSplinePointDistance({probe.x, probe.y, 0.0f});
      EXPECT_TRUE(same(distance, walkedDistance)) << distance << " for " << walkedDistance;
    }
  }
}

// One ground changed step by step, each change a new revision: what a probe under the last one
// learnt about where X rises must not carry over to a zone that now falls, nor the other way round.
TEST_F(TerrainSplineTest, TheNearestPairFollowsTheGroundThroughItsChanges) {
  auto curve = FlatCurve(25.0f);
  TerrainSpline spline(curve, 0.25f);
  const TerrainSpline& view = spline;
  const std::vector<SplinePoint> built = view.SplinePoints();
  ASSERT_EQ(view.Zones()[1].StartIndex, 12);
  struct Step {
    const char* name;
    int sample;        // -1: every sample back where it was built
    Vector2 position;  // where it goes
  };
  const Step steps[] = {
      {"as built", -1, {}},
      {"a sample inside the second zone pulled back", 20, {3.6f, 1.0f}},
      {"back again", -1, {}},
      {"the zones' shared sample pulled back", 12, {1.0f, 1.0f}},
      {"back once more", -1, {}},
  };
  std::vector<Vector2> probes = {{3.6f, 1.0f}, {1.0f, 1.0f}, {3.6f, 0.9f}, {1.1f, 1.0f}};
  for (float x = -0.5f; x <= 9.0f; x += 0.29f)
    for (float y : {0.0f, 0.5f, 1.0f, 3.0f}) probes.push_back({x, y});
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    auto& points = spline.SplinePoints();
    if (step.sample < 0)
      points = built;
    else
      points[static_cast<std::size_t>(step.sample)].Position = step.position;
    // Each probe twice: the second is answered from what the first kept.
    for (int pass = 0; pass < 2; ++pass) {
      for (const Vector2 probe : probes) {
        SCOPED_TRACE(::testing::Message() << probe.x << ", " << probe.y << " pass " << pass);
        float expectedLerp = -1.0f;
        const auto expected = NearestPairByWalk(view, probe, expectedLerp);
        const engine::Vector3 found = view.GetNearestSplineWorldPosition({probe.x, probe.y, 0.0f});
        const Vector2 a = view.SplinePoints()[static_cast<std::size_t>(expected.first)].Position;
        const Vector2 b = view.SplinePoints()[static_cast<std::size_t>(expected.second)].Position;
        const Vector2 walked = a + (b - a) * std::clamp(expectedLerp, 0.0f, 1.0f);
        EXPECT_EQ(found.x, walked.x);
        EXPECT_EQ(found.y, walked.y);
      }
    }
  }
}

// The pair under an X as the zones' walk finds it: the first zone whose end is not left of it,
// then the first sample of that zone not left of it.
std::pair<int, int> PairUnderXByWalk(const TerrainSpline& spline, float x) {
  const auto& zones = spline.Zones();
  const auto& points = spline.SplinePoints();
  std::size_t z = 0;
  while (z + 1 < zones.size() && !(zones[z].EndSplinePoint->Position.x >= x)) ++z;
  const SplineZone& zone = zones[z];
  for (int a = zone.StartIndex; a + 1 <= zone.EndIndex; ++a)
    if (x <= points[static_cast<std::size_t>(a) + 1].Position.x) return {a, a + 1};
  return {std::max(zone.EndIndex - 1, 0), zone.EndIndex};
}

// The pair around a distance as the zones' walk finds it: the first zone whose end is not short of
// it, then the first sample of that zone beyond it.
std::pair<int, int> PairAroundDistanceByWalk(const TerrainSpline& spline, float distance) {
  const auto& zones = spline.Zones();
  const auto& points = spline.SplinePoints();
  std::size_t z = 0;
  while (z + 1 < zones.size() && !(zones[z].EndSplinePoint->Distance >= distance)) ++z;
  const SplineZone& zone = zones[z];
  for (int a = zone.StartIndex; a + 1 <= zone.EndIndex; ++a)
    if (distance < points[static_cast<std::size_t>(a) + 1].Distance) return {a, a + 1};
  return {std::max(zone.EndIndex - 1, 0), zone.EndIndex};
}

// Look-ups by X find the walk's pair whether the ground was refreshed since it last moved or not,
// on grounds whose X rise, repeat or fall back, with probes on samples, between them, off the
// ends and not a number.
TEST_F(TerrainSplineTest, ThePairUnderAnXIsTheWalksOnEveryKindOfGround) {
  struct Case {
    const char* name;
    void (*shape)(std::vector<SplinePoint>&);
  };
  const Case cases[] = {
      {"flat", [](std::vector<SplinePoint>&) {}},
      {"rolling hills",
       [](std::vector<SplinePoint>& points) {
         for (auto& point : points) point.Position.y = 3.0f * std::sin(point.Position.x * 0.7f);
       }},
      {"a wall of equal X",
       [](std::vector<SplinePoint>& points) {
         for (std::size_t i = 40; i < 48; ++i) points[i].Position = {10.0f, static_cast<float>(i - 40)};
       }},
      {"an overhang", [](std::vector<SplinePoint>& points) { points[41].Position.x = points[43].Position.x + 0.1f; }},
      {"a sample far to the side", [](std::vector<SplinePoint>& points) { points[30].Position.x = 80.0f; }},
      {"a sample not a number",
       [](std::vector<SplinePoint>& points) { points[44].Position.x = std::numeric_limits<float>::quiet_NaN(); }},
      {"a zone's end pulled back", [](std::vector<SplinePoint>& points) { points[12].Position.x = 1.0f; }},
  };
  std::vector<float> probes;
  for (float x = -2.0f; x <= 27.0f; x += 0.37f) probes.push_back(x);
  for (float x : {0.0f, 0.25f, 2.75f, 3.0f, 10.0f, 10.125f, 24.75f, 25.0f, -0.0f}) probes.push_back(x);
  probes.push_back(std::nextafter(3.0f, 0.0f));
  probes.push_back(std::numeric_limits<float>::infinity());
  probes.push_back(-std::numeric_limits<float>::infinity());
  probes.push_back(std::numeric_limits<float>::quiet_NaN());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto curve = FlatCurve(25.0f);
    TerrainSpline spline(curve, 0.25f);
    std::vector<int> all(static_cast<std::size_t>(spline.SplinePointsCount()));
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    const auto expectWalks = [&](const char* state) {
      for (const float x : probes) {
        const auto expected = PairUnderXByWalk(spline, x);
        EXPECT_EQ(spline.GetPointIndicesFromPositionX(x), expected) << state << " x " << x;
      }
    };
    expectWalks("as sampled");
    c.shape(spline.SplinePoints());
    expectWalks("moved, not yet refreshed");
    spline.Refresh(all);
    expectWalks("refreshed");
    // Taken for writing again and a sample moved without a refresh.
    spline.SplinePoints()[20].Position.x = spline.SplinePoints()[18].Position.x;
    expectWalks("moved again");
  }
}

// The same X asked again after samples were pushed sideways across it and refreshed (X still
// rising, so an answer given before may be given again) is answered for the pushed ground, and so
// is each X asked just after a ground of fewer samples. Samples lie every 0.25 in X.
TEST_F(TerrainSplineTest, AnXAskedAgainFollowsTheSamplesPushedAcrossIt) {
  auto curve = FlatCurve(25.0f);
  TerrainSpline spline(curve, 0.25f);
  auto shortCurve = FlatCurve(2.0f);
  const TerrainSpline shortGround(shortCurve, 0.25f);
  const TerrainSpline& view = spline;
  const std::vector<SplinePoint> built = view.SplinePoints();
  const int last = view.SplinePointsCount() - 1;
  ASSERT_EQ(built[20].Position.x, 5.0f);
  std::vector<int> all(built.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  struct Push {
    const char* name;
    int sample;  // -1: as built
    float x;
  };
  const Push pushes[] = {
      {"as built", -1, 0.0f},
      {"the sample left of 5.1 pushed right past it", 20, 5.2f},
      {"the sample right of 5.1 pushed left past it", 21, 5.05f},
      {"the sample right of 5.1 pushed onto it", 21, 5.1f},
      {"the sample left of 5.1 pushed onto it", 20, 5.1f},
      {"the last sample pushed right past 30", last, 31.0f},
      {"the first sample pushed left past -1", 0, -2.0f},
  };
  const float probes[] = {5.1f, 5.0f, 5.25f, 5.2f, 5.05f, -1.0f, 0.0f, 1.9f, 24.9f, 30.0f};
  for (const Push& push : pushes) {
    SCOPED_TRACE(push.name);
    auto& points = spline.SplinePoints();
    points = built;
    if (push.sample >= 0) points[static_cast<std::size_t>(push.sample)].Position.x = push.x;
    spline.Refresh(all);
    // First as the ground was last asked, then each X of the short ground just before.
    for (const float x : probes) EXPECT_EQ(view.GetPointIndicesFromPositionX(x), PairUnderXByWalk(view, x)) << x;
    for (const float x : probes) {
      EXPECT_EQ(shortGround.GetPointIndicesFromPositionX(x), PairUnderXByWalk(shortGround, x)) << x;
      EXPECT_EQ(view.GetPointIndicesFromPositionX(x), PairUnderXByWalk(view, x)) << x << " after the short ground";
    }
  }
}

TEST_F(TerrainSplineTest, RefreshRecomputesAfterPointsMoveAndRejectsBadIndices) {
  auto curve = FlatCurve(10.0f);
  TerrainSpline spline(curve, 0.25f);
  auto& points = spline.SplinePoints();
  points[20].Position.y = -1.0f;
  spline.Refresh({20, 19});
  EXPECT_NEAR(points[20].Distance, 4.75f + std::sqrt(0.0625f + 1.0f), 1e-5f);
  EXPECT_NEAR(spline.TotalSplineDistance(), 9.75f - 0.5f + 2.0f * std::sqrt(0.0625f + 1.0f), 1e-4f);
  EXPECT_LT(points[19].Normal.y, 1.0f);
  EXPECT_GT(points[19].Normal.x, 0.0f);
  EXPECT_THROW(spline.Refresh({40}), std::out_of_range);
  // A run said to be one is still checked against the ground's ends.
  EXPECT_THROW(spline.Refresh({39, 40}, true), std::out_of_range);
  EXPECT_THROW(spline.Refresh({-1, 0}, true), std::out_of_range);
}

// Distances after many partial refreshes are exactly those of a walk over every segment, and the
// samples under an X range are those a walk over every sample finds, while X rises and after a
// sample has moved back past its neighbour or off the number line. The same distances asked again
// after every change find the walk's pairs on the changed ground, also on a second ground asked
// in between.
TEST_F(TerrainSplineTest, PartialRefreshesMatchAFullWalk) {
  auto curve = MakeCurve({{0.0f, 0.0f}, {20.0f, 3.0f}, {40.0f, -2.0f}});
  TerrainSpline spline(curve, 0.25f);
  auto otherCurve = MakeCurve({{0.0f, 0.0f}, {20.0f, -4.0f}, {40.0f, 1.0f}});
  const TerrainSpline other(otherCurve, 0.25f);
  auto& points = spline.SplinePoints();
  const int count = spline.SplinePointsCount();
  const auto expectMatches = [&](const char* what) {
    float distance = 0.0f;
    for (int k = 1; k < count; ++k) {
      distance += (points[static_cast<std::size_t>(k)].Position - points[static_cast<std::size_t>(k) - 1].Position)
                      .Magnitude();
      const float stored = points[static_cast<std::size_t>(k)].Distance;
      if (!(std::isnan(stored) && std::isnan(distance))) {
        ASSERT_EQ(stored, distance) << what << " " << k;
      }
    }
    if (!std::isnan(distance)) {
      EXPECT_EQ(spline.TotalSplineDistance(), distance) << what;
    }
    for (const auto& [left, right] : std::vector<std::pair<float, float>>{
             {3.1f, 7.9f}, {-5.0f, 0.0f}, {39.9f, 60.0f}, {10.0f, 10.0f}, {12.3f, 12.4f}, {8.0f, 2.0f}}) {
      std::vector<int> walked;
      for (int i = 0; i < count; ++i) {
        const float x = points[static_cast<std::size_t>(i)].Position.x;
        if (!(x < left || x > right)) walked.push_back(i);
      }
      std::vector<int> found{-1};
      spline.SampleIndicesInX(left, right, found);
      EXPECT_EQ(found, walked) << what << " " << left << ".." << right;
      for (const float x : {left, right})
        EXPECT_EQ(spline.GetPointIndicesFromPositionX(x), PairUnderXByWalk(spline, x)) << what << " x " << x;
    }
    // Fixed distances, and those of samples inside a zone and at a zone's end (samples 20, 40).
    std::vector<float> distances{-1.0f, 0.0f, 5.3f, 10.0f, 20.7f, 38.0f, 45.0f, std::nanf("")};
    for (const std::size_t k : {7u, 20u, 21u, 40u, 101u}) distances.push_back(points[k].Distance);
    for (const float d : distances) {
      EXPECT_EQ(spline.GetPointIndicesFromDistance(d), PairAroundDistanceByWalk(spline, d)) << what << " d " << d;
      EXPECT_EQ(other.GetPointIndicesFromDistance(d), PairAroundDistanceByWalk(other, d)) << what << " d " << d;
    }
  };
  expectMatches("fresh");
  // Craters: the samples moved and their neighbours listed, as a refresh record lists them.
  for (int centre : {30, 100, 31, 150}) {
    std::vector<int> listed;
    for (int i = centre - 6; i <= centre + 6; ++i) {
      points[static_cast<std::size_t>(i)].Position.y -= 0.3f * static_cast<float>(6 - std::abs(i - centre));
      listed.push_back(i);
    }
    spline.Refresh(listed);
    expectMatches("crater");
  }
  // Every other sample moved and listed, and one pulled back past its neighbour: the lengths and
  // the falls between the listed ones come out as a full walk's.
  for (const int i : {100, 102, 104}) points[static_cast<std::size_t>(i)].Position.y += 0.2f;
  points[106].Position.x = points[104].Position.x - 0.01f;
  spline.Refresh({100, 102, 104, 106});
  expectMatches("every other sample");
  points[106].Position.x = (points[105].Position.x + points[107].Position.x) * 0.5f;
  spline.Refresh({104, 106});
  expectMatches("every other sample, in order again");
  // A record of samples that did not move, then of one moved by the least step: the sums past
  // them come out as before or shifted.
  spline.Refresh({60, 61, 62});
  expectMatches("nothing moved");
  points[61].Position.y = std::nextafter(points[61].Position.y, 10.0f);
  spline.Refresh({60, 61, 62});
  expectMatches("moved by one step");
  points[0].Position.y += 0.5f;
  spline.Refresh({0});
  expectMatches("the first sample");
  points[static_cast<std::size_t>(count) - 1].Position.y -= 0.5f;
  spline.Refresh({count - 1});
  expectMatches("the last sample");
  points[41].Position.x = points[39].Position.x - 0.01f;  // back past its neighbour
  spline.Refresh({41});
  expectMatches("fallen back");
  points[41].Position.x = std::nanf("");
  spline.Refresh({41});
  expectMatches("not a number");
  points[41].Position.x = (points[40].Position.x + points[42].Position.x) * 0.5f;
  spline.Refresh({41});
  expectMatches("in order again");
}

void LiftRun(std::vector<SplinePoint>& points, int from, int to, float dy) {
  for (int i = from; i <= to; ++i) points[static_cast<std::size_t>(i)].Position.y += dy;
}

// A distance asked before a change and again after it is answered for the changed ground, whether
// the last answer for it was this ground's or a longer one's: on a flat ground with a sample every
// 0.25 (zones end at samples 12, 24, ...), at every sample's distance, between them, a step either
// side of them, off the ends and not a number, through changes that lengthen or shorten the ground
// left or right of the distances, two samples at one distance at and inside a zone's end, a NaN,
// and samples moved but not refreshed.
TEST_F(TerrainSplineTest, ADistanceAskedAgainIsTheWalksOnTheChangedGround) {
  using Change = void (*)(std::vector<SplinePoint>&);
  struct Case {
    const char* name;
    Change setup;  // refreshed before the first look-ups; may be null
    Change change;
    std::vector<int> listed;
    bool refresh;
  };
  const Change bumpLeft = [](auto& points) { LiftRun(points, 5, 9, 0.4f); };
  const std::vector<int> left = {4, 5, 6, 7, 8, 9, 10};
  const Case cases[] = {
      {"lifted left of most distances", nullptr, bumpLeft, left, true},
      {"a bump left of most distances flattened", bumpLeft, [](auto& points) { LiftRun(points, 5, 9, -0.4f); }, left,
       true},
      {"lifted right of most distances",
       nullptr,
       [](auto& points) { LiftRun(points, 90, 94, 0.4f); },
       {89, 90, 91, 92, 93, 94, 95},
       true},
      {"lifted by the least step",
       nullptr,
       [](auto& points) { points[3].Position.y = std::nextafter(points[3].Position.y, 9.0f); },
       {3},
       true},
      {"a zone's end onto the sample before it",
       nullptr,
       [](auto& points) { points[24].Position = points[23].Position; },
       {24},
       true},
      {"a zone's end pushed right onto the distance halfway to the next sample",
       nullptr,
       [](auto& points) { points[24].Position.x += 0.125f; },
       {24},
       true},
      {"the sample after a zone's end onto it",
       nullptr,
       [](auto& points) { points[25].Position = points[24].Position; },
       {25},
       true},
      {"two samples inside a zone onto one",
       nullptr,
       [](auto& points) { points[30].Position = points[29].Position; },
       {30},
       true},
      {"a sample not a number", nullptr, [](auto& points) { points[40].Position.y = std::nanf(""); }, {40}, true},
      {"nothing moved", nullptr, [](auto&) {}, {50, 51, 52}, true},
      {"lifted and not yet refreshed", nullptr, bumpLeft, {}, false},
  };
  auto curve = FlatCurve(25.0f, 3.0f);
  auto otherCurve = MakeCurve({{0.0f, 0.0f}, {12.0f, 4.0f}, {40.0f, -1.0f}});
  const TerrainSpline other(otherCurve, 0.25f);
  for (const bool interleaved : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (interleaved ? ", the other ground asked in between" : ""));
      std::vector<float> distances{-1.0f, -0.0f, 30.0f, 45.0f, std::numeric_limits<float>::infinity(), std::nanf("")};
      for (int k = 0; k < 100; ++k) {
        const float d = 0.25f * static_cast<float>(k);
        for (const float probe : {d, d + 0.1f, d + 0.125f, std::nextafter(d, -1.0f), std::nextafter(d, 99.0f)})
          distances.push_back(probe);
      }
      // A few distances per ground, so that the answers kept for them are still there after the change.
      for (std::size_t from = 0; from < distances.size(); from += 8) {
        const std::span<const float> batch(distances.data() + from, std::min<std::size_t>(8, distances.size() - from));
        TerrainSpline spline(curve, 0.25f);
        ASSERT_EQ(spline.ZoneSize(), 12);
        ASSERT_EQ(spline.SplinePoints()[99].Distance, 24.75f);
        if (c.setup != nullptr) {
          c.setup(spline.SplinePoints());
          spline.Refresh(c.listed);
        }
        for (const float d : batch) {
          EXPECT_EQ(spline.GetPointIndicesFromDistance(d), PairAroundDistanceByWalk(spline, d)) << "before, d " << d;
          if (interleaved) {
            EXPECT_EQ(other.GetPointIndicesFromDistance(d), PairAroundDistanceByWalk(other, d)) << "other, d " << d;
          }
        }
        c.change(spline.SplinePoints());
        if (c.refresh) spline.Refresh(c.listed);
        for (const float d : batch) {
          EXPECT_EQ(spline.GetPointIndicesFromDistance(d), PairAroundDistanceByWalk(spline, d)) << "after, d " << d;
        }
      }
    }
  }
}

// A body driving along the ground asks a distance a little past (or short of) its last one every
// frame, on ground that changes under it: each answer is the walk's, at steps within a segment and
// of a few segments, forward and back, across zone ends, over two samples at one distance, beside
// a crater and with a second body asking elsewhere in between, and on the samples' own distances.
TEST_F(TerrainSplineTest, ADistanceMovedByASmallStepIsTheWalksPair) {
  struct Case {
    const char* name;
    float from, step;
    int steps;
  };
  const Case cases[] = {
      {"forward within segments", 0.05f, 0.03f, 300},
      {"back within segments", 24.9f, -0.03f, 300},
      {"forward a segment and more", -0.3f, 0.31f, 85},
      {"back two segments at a time", 25.2f, -0.52f, 50},
      {"from sample to sample, onto zones' ends", 0.0f, 0.25f, 99},
  };
  auto curve = FlatCurve(25.0f, 3.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerrainSpline spline(curve, 0.25f);
    auto& points = spline.SplinePoints();
    // Two samples at one distance inside a zone and at a zone's end.
    points[30].Position = points[29].Position;
    points[24].Position = points[23].Position;
    spline.Refresh({24, 30});
    float d = c.from;
    for (int i = 0; i < c.steps; ++i, d += c.step) {
      EXPECT_EQ(spline.GetPointIndicesFromDistance(d), PairAroundDistanceByWalk(spline, d)) << "d " << d;
      EXPECT_EQ(spline.GetPointIndicesFromDistance(20.0f - d), PairAroundDistanceByWalk(spline, 20.0f - d))
          << "the other body at " << 20.0f - d;
      if (i % 40 == 20) {
        // A crater just ahead lengthens the ground under the next distances.
        const int centre = std::clamp(static_cast<int>(d / 0.25f) + 3, 8, 90);
        std::vector<int> listed;
        for (int k = centre - 3; k <= centre + 3; ++k) {
          spline.SplinePoints()[static_cast<std::size_t>(k)].Position.y -= 0.2f * static_cast<float>(4 - std::abs(k - centre));
          listed.push_back(k);
        }
        spline.Refresh(listed);
      }
    }
  }
}

// A refresh gives every listed sample GetNormal's bits for it and its next sample as they are now, and
// leaves every other normal as it was: for one run listed left to right (taken in one walk with the
// segments) as for any other list, at the ground's ends, on a tiny ground and for a segment of no
// length.
TEST_F(TerrainSplineTest, ListedNormalsAreGetNormalsAndTheRestStay) {
  const auto bits = [](Vector2 v) {
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, &v.x, sizeof x);
    std::memcpy(&y, &v.y, sizeof y);
    return std::pair<std::uint32_t, std::uint32_t>{x, y};
  };
  struct Case {
    const char* name;
    std::vector<int> listed;
  };
  const std::vector<Case> cases = {
      {"a run", {40, 41, 42, 43, 44, 45}},
      {"a run from the first sample", {0, 1, 2}},
      {"a run to the last sample", {156, 157, 158, 159}},
      {"the first sample alone", {0}},
      {"the last sample alone", {159}},
      {"a run right to left", {45, 44, 43, 42}},
      {"a run with its end listed twice", {70, 71, 72, 72}},
      {"samples apart", {90, 95, 130}},
      {"the whole ground", {}},
  };
  auto curve = MakeCurve({{0.0f, 0.0f}, {20.0f, 3.0f}, {40.0f, -2.0f}});
  TerrainSpline spline(curve, 0.25f);
  auto& points = spline.SplinePoints();
  const int count = spline.SplinePointsCount();
  ASSERT_EQ(count, 160);
  int pass = 0;
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    if (c.listed.empty())
      for (int i = 0; i < count; ++i) c.listed.push_back(i);
    ++pass;
    for (int i : c.listed) points[static_cast<std::size_t>(i)].Position.y += 0.1f * static_cast<float>(pass + i % 3);
    // A sample on its neighbour: a segment of no length has no normal.
    if (pass == 1) points[43].Position = points[44].Position;
    std::vector<Vector2> before;
    for (const auto& point : points) before.push_back(point.Normal);
    spline.Refresh(c.listed);
    if (pass == 1) {
      EXPECT_EQ(points[43].Normal, Vector2{});
    }
    for (int k = 0; k < count; ++k) {
      const auto& point = points[static_cast<std::size_t>(k)];
      const bool listed = std::find(c.listed.begin(), c.listed.end(), k) != c.listed.end();
      const Vector2 expected =
          !listed ? before[static_cast<std::size_t>(k)]
          : k == count - 1 ? Vector2{0.0f, 1.0f}
                           : TerrainSpline::GetNormal(point.Position, points[static_cast<std::size_t>(k) + 1].Position);
      ASSERT_EQ(bits(point.Normal), bits(expected)) << "sample " << k << (listed ? " listed" : "");
    }
  }
  auto tinyCurve = MakeCurve({{0.0f, 0.0f}, {0.1f, 1.0f}});
  TerrainSpline tiny(tinyCurve, 0.25f);
  ASSERT_EQ(tiny.SplinePointsCount(), 1);
  tiny.SplinePoints()[0].Normal = {};
  tiny.Refresh({0});
  EXPECT_EQ(tiny.SplinePoints()[0].Normal, (Vector2{0.0f, 1.0f}));
}

// A run listed left to right is measured several segments at a time: for runs of every length up to
// three blocks of four and more, at every offset within a block, through every X but the first
// pulled back past its neighbour and put back, heights moved, one X pulled back, samples on their
// neighbour or a hair from it, heights of -0 and of NaN, every distance, normal and fall comes out
// as a walk gives it.
TEST_F(TerrainSplineTest, ARunOfAnyLengthMeasuresAsAWalk) {
  const auto bits = [](float v) { return BitsOf(v); };
  using Shape = void (*)(std::vector<SplinePoint>&, int at, int step);
  struct Round {
    const char* name;
    Shape shape;  // applied to each sample of the run, `step` its place in it
  };
  const Shape inOrder = [](auto& points, int at, int step) {
    auto& p = points[static_cast<std::size_t>(at)].Position;
    const Vector2 previous = points[static_cast<std::size_t>(at) - 1].Position;
    p.x = previous.x + 0.25f;
    if (step % 4 == 2) p = {std::nextafter(previous.x, 99.0f), previous.y};
    if (step % 3 == 0) p.y = -0.0f;
  };
  const Round rounds[] = {
      {"every X after the run's first pulled back past its neighbour",
       [](auto& points, int at, int step) {
         if (step > 0)
           points[static_cast<std::size_t>(at)].Position.x =
               points[static_cast<std::size_t>(at) - 1].Position.x - 0.01f;
       }},
      {"X put back in order, a hair from the neighbour, heights of -0", inOrder},
      {"heights moved, an X pulled back, a sample on its neighbour",
       [](auto& points, int at, int step) {
         auto& p = points[static_cast<std::size_t>(at)].Position;
         p.y += 0.05f * static_cast<float>(step % 3 + 1);
         if (step % 5 == 1) p.x = points[static_cast<std::size_t>(at) - 1].Position.x - 0.01f;
         if (step % 5 == 3) p = points[static_cast<std::size_t>(at) - 1].Position;
       }},
      {"X put back in order again", inOrder},
      {"a height not a number",
       [](auto& points, int at, int step) {
         if (step % 6 == 4) points[static_cast<std::size_t>(at)].Position.y = std::nanf("");
       }},
  };
  auto curve = MakeCurve({{0.0f, 0.0f}, {20.0f, 3.0f}, {40.0f, -2.0f}});
  for (int length = 1; length <= 14; ++length) {
    for (int offset = 0; offset < 8; ++offset) {
      // Across the first sample of a zone (zones start every 20 samples): each zone counts its own falls.
      const int from = 58 + offset % 4;
      // Every second time the caller vouches that the list is a run, as a built record does.
      const bool vouched = offset >= 4;
      SCOPED_TRACE("run of " + std::to_string(length) + " from " + std::to_string(from) +
                   (vouched ? ", vouched" : ""));
      TerrainSpline spline(curve, 0.25f);
      auto& points = spline.SplinePoints();
      const int count = spline.SplinePointsCount();
      std::vector<int> run;
      ASSERT_EQ(spline.ZoneSize(), 20);
      for (int i = from; i < from + length; ++i) run.push_back(i);
      // X among the samples pulled back (just left of the run's first) and beyond them.
      std::vector<float> probes = {13.9f, 14.6f, 15.3f, 16.0f, 17.1f, 18.4f};
      for (int j = 0; j <= length; ++j)
        probes.push_back(points[static_cast<std::size_t>(from)].Position.x - 0.005f - 0.01f * static_cast<float>(j));
      for (const Round& round : rounds) {
        SCOPED_TRACE(round.name);
        for (int step = 0; step < length; ++step) round.shape(points, run[static_cast<std::size_t>(step)], step);
        std::vector<Vector2> before;
        for (const auto& point : points) before.push_back(point.Normal);
        spline.Refresh(run, vouched);
        float distance = 0.0f;
        for (int k = 0; k < count; ++k) {
          const auto& point = points[static_cast<std::size_t>(k)];
          if (k > 0) distance += (point.Position - points[static_cast<std::size_t>(k) - 1].Position).Magnitude();
          ASSERT_EQ(bits(point.Distance), bits(distance)) << "distance of " << k;
          const bool listed = k >= run.front() && k <= run.back();
          const Vector2 normal =
              !listed ? before[static_cast<std::size_t>(k)]
                      : TerrainSpline::GetNormal(point.Position, points[static_cast<std::size_t>(k) + 1].Position);
          ASSERT_EQ(bits(point.Normal.x), bits(normal.x)) << "normal of " << k;
          ASSERT_EQ(bits(point.Normal.y), bits(normal.y)) << "normal of " << k;
        }
        // The falls decide whether the X look-ups may halve.
        for (const float x : probes) {
          EXPECT_EQ(spline.GetPointIndicesFromPositionX(x), PairUnderXByWalk(spline, x)) << "x " << x;
          std::vector<int> walked;
          for (int i = 0; i < count; ++i) {
            const float sx = points[static_cast<std::size_t>(i)].Position.x;
            if (!(sx < x - 0.6f || sx > x)) walked.push_back(i);
          }
          std::vector<int> found;
          spline.SampleIndicesInX(x - 0.6f, x, found);
          EXPECT_EQ(found, walked) << "x " << x;
        }
      }
    }
  }
}

// The sums right of a change are the walk's bit for bit on a long ground, whatever the change did
// to them: shifted by a hair or by metres, up or down, across powers of two (where the shift of the
// later sums changes), on exact sums (flat), on sums that round at every sample (hills), on sums
// that round to even from a tie at every sample (a zigzag of segments one bit longer than the
// distances can hold), through a height that is not a number and back, and for a change so near
// the end that few sums follow.
TEST_F(TerrainSplineTest, SumsRightOfAChangeAreTheWalksOnALongGround) {
  using Shape = void (*)(std::vector<SplinePoint>&);
  struct Ground {
    const char* name;
    Shape shape;
  };
  const Ground grounds[] = {
      {"flat", [](std::vector<SplinePoint>&) {}},
      {"hills",
       [](std::vector<SplinePoint>& points) {
         for (std::size_t k = 0; k < points.size(); ++k) {
           const float t = static_cast<float>(k);
           points[k].Position.y = 3.0f * std::sin(t * 0.05f) + 0.4f * std::sin(t * 0.37f);
         }
       }},
      {"zigzag of tied sums",
       [](std::vector<SplinePoint>& points) {
         // Half an ulp of the distances in [64, 128) beyond a quarter: each sum there is a tie.
         const float length = 0.25f + std::ldexp(1.0f, -18);
         for (std::size_t k = 0; k < points.size(); ++k) points[k].Position = {(k % 2 == 0) ? 0.0f : length, 0.0f};
       }},
  };
  struct Change {
    int from;
    float lift;  // at the run's middle, tapering to its ends
  };
  const Change changes[] = {{300, 1e-6f}, {5, 0.01f},   {1201, -0.7f}, {2390, 5.0f}, {260, 0.02f},
                            {700, -3.0f}, {40, 1e-3f}, {2396, -0.2f}, {1500, 0.5f}};
  auto curve = FlatCurve(600.0f);
  for (const Ground& ground : grounds) {
    SCOPED_TRACE(ground.name);
    TerrainSpline spline(curve, 0.25f);
    auto& points = spline.SplinePoints();
    const int count = spline.SplinePointsCount();
    ASSERT_GE(count, 2400);
    ground.shape(points);
    std::vector<int> all;
    for (int k = 0; k < count; ++k) all.push_back(k);
    spline.Refresh(all);
    const auto expectWalk = [&](const std::string& what) {
      float distance = 0.0f;
      for (int k = 1; k < count; ++k) {
        distance += (points[static_cast<std::size_t>(k)].Position - points[static_cast<std::size_t>(k) - 1].Position)
                        .Magnitude();
        ASSERT_EQ(BitsOf(points[static_cast<std::size_t>(k)].Distance), BitsOf(distance)) << what << ", sample " << k;
      }
      EXPECT_EQ(BitsOf(spline.TotalSplineDistance()), BitsOf(distance)) << what;
    };
    expectWalk("fresh");
    const auto lift = [&](int from, float by, bool number) {
      std::vector<int> run;
      for (int i = from; i < std::min(from + 12, count); ++i) {
        const float taper = 1.0f - std::fabs(static_cast<float>(i - from) - 5.5f) / 6.0f;
        float& y = points[static_cast<std::size_t>(i)].Position.y;
        y = number ? y + by * taper : std::nanf("");
        run.push_back(i);
      }
      spline.Refresh(run, true);
    };
    for (const Change& change : changes) {
      lift(change.from, change.lift, true);
      expectWalk("lift " + std::to_string(change.lift) + " from " + std::to_string(change.from));
    }
    lift(900, 0.0f, false);
    expectWalk("a height not a number");
    for (int i = 900; i < 912; ++i) points[static_cast<std::size_t>(i)].Position.y = 0.1f;
    lift(900, 0.3f, true);
    expectWalk("the height a number again");
  }
}

// What a refresh learns about where X fall is kept per zone and updated by each partial refresh:
// mending one of two falls in a zone must leave it falling, a fall listed twice must count once,
// and the zones' shared samples belong to both. Both kinds of look-up stay the walks' throughout.
TEST_F(TerrainSplineTest, LookUpsAfterPartialRefreshesOfFallsAreTheWalks) {
  auto curve = FlatCurve(25.0f);
  TerrainSpline spline(curve, 0.25f);
  const TerrainSpline& view = spline;
  const std::vector<SplinePoint> built = view.SplinePoints();
  ASSERT_EQ(view.Zones()[3].StartIndex, 36);
  ASSERT_EQ(view.Zones()[3].EndIndex, 48);
  ASSERT_EQ(view.SplinePointsCount(), 100);
  struct Move {
    int sample;
    float x;  // NaN: back where it was built
  };
  struct Step {
    const char* name;
    std::vector<Move> moves;
    std::vector<int> listed;  // empty: every sample
  };
  const float back = std::numeric_limits<float>::quiet_NaN();
  const Step steps[] = {
      {"an overhang", {{41, 10.85f}}, {41}},
      {"a second fall in the same zone", {{45, 9.5f}}, {44, 45, 46}},
      {"the second mended", {{45, back}}, {45}},
      {"the overhang listed again", {}, {41, 41, 42}},
      {"the overhang mended", {{41, back}}, {40, 41}},
      {"a fall over every sample", {{41, 10.85f}, {12, 1.0f}}, {}},
      {"the zones' shared sample mended", {{12, back}}, {12}},
      {"a fall at the last zone's end", {{99, 24.0f}}, {99}},
      {"all mended", {{41, back}, {99, back}}, {41, 99}},
  };
  std::vector<float> xs;
  for (float x = -1.0f; x <= 26.0f; x += 0.37f) xs.push_back(x);
  for (float x = 9.0f; x <= 12.0f; x += 0.05f) xs.push_back(x);
  for (float x = 0.5f; x <= 3.5f; x += 0.1f) xs.push_back(x);
  for (float x = 23.5f; x <= 25.5f; x += 0.1f) xs.push_back(x);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    auto& points = spline.SplinePoints();
    for (const Move& move : step.moves)
      points[static_cast<std::size_t>(move.sample)].Position.x =
          std::isnan(move.x) ? built[static_cast<std::size_t>(move.sample)].Position.x : move.x;
    std::vector<int> listed = step.listed;
    if (listed.empty())
      for (int i = 0; i < view.SplinePointsCount(); ++i) listed.push_back(i);
    spline.Refresh(listed);
    for (const float x : xs) {
      EXPECT_EQ(view.GetPointIndicesFromPositionX(x), PairUnderXByWalk(view, x)) << "x " << x;
      for (const float y : {-0.5f, 0.0f, 0.3f, 2.0f}) {
        SCOPED_TRACE(::testing::Message() << x << ", " << y);
        float expectedLerp = -1.0f;
        const auto expected = NearestPairByWalk(view, {x, y}, expectedLerp);
        float lerp = -2.0f;
        const auto [a, b] = spline.GetNearestPointsFromPosition({x, y}, lerp);
        EXPECT_EQ(a - view.SplinePoints().data(), expected.first);
        EXPECT_EQ(b - view.SplinePoints().data(), expected.second);
        EXPECT_EQ(lerp, expectedLerp);
      }
    }
  }
}

// A ground shorter than 8 zones of samples, down to a single sample, keeps at most 9 zones and
// every look-up in range.
TEST_F(TerrainSplineTest, ShortAndTinyGroundsStayInRange) {
  for (float width : {0.1f, 0.3f, 0.5f, 1.0f, 2.0f, 5.0f, 13.9f}) {
    SCOPED_TRACE(width);
    auto curve = FlatCurve(width);
    TerrainSpline spline(curve, 0.25f);
    ASSERT_GE(spline.SplinePointsCount(), 1);
    ExpectZonesContiguous(spline);
    float lerp = 0.0f;
    for (float x : {-1.0f, 0.0f, width / 2.0f, width + 1.0f}) {
      EXPECT_GE(spline.GetDistanceFromPositionX(x), 0.0f);
      EXPECT_LE(spline.GetPositionFromDistance(x).x, width);
      auto [a, b] = spline.GetNearestPointsFromPosition({x, 1.0f}, lerp);
      EXPECT_TRUE(std::isfinite(lerp));
      EXPECT_GE(a, spline.SplinePoints().data());
      EXPECT_LE(b, &spline.SplinePoints().back());
      EXPECT_TRUE(std::isfinite(spline.GetNearestSplinePointDistance({x, 1.0f, 0.0f})));
    }
  }
}

// The accumulated float step may take one sample more than the width suggests; the point array
// is sized from the samples taken.
TEST_F(TerrainSplineTest, FloatDriftInSamplingNeverOverruns) {
  auto curve = MakeCurve({{0.1f, 0}, {10.1f, 0}});
  TerrainSpline spline(curve, 0.1f);
  int expected = 0;
  for (float x = 0.1f; x < 10.1f; x += 0.1f) ++expected;
  EXPECT_EQ(spline.SplinePointsCount(), expected);
  EXPECT_LT(spline.SplinePoints().back().Position.x, 10.1f + 1e-4f);
}

TEST_F(TerrainSplineTest, EmptyGroundAndBadWidthThrow) {
  auto point = MakeCurve({{1, 1}, {1, 2}});
  try {
    TerrainSpline spline(point, 0.25f);
    FAIL() << "expected an exception";
  } catch (const TerrainSplineException& e) {
    EXPECT_STREQ(e.what(), "Empty terrain spline!");
  }
  auto flat = FlatCurve(5.0f);
  EXPECT_THROW(TerrainSpline(flat, 0.0f), TerrainSplineException);
}

TEST_F(TerrainSplineTest, ControllerNeedsAnInitialisedCurve) {
  SplineController empty(std::make_shared<engine::BezierCurve>());
  try {
    empty.CompactSpline();
    FAIL() << "expected an exception";
  } catch (const TerrainException& e) {
    EXPECT_STREQ(e.what(), "Spline not initialized.");
  }
  SplineController controller(std::make_shared<engine::BezierCurve>(FlatCurve(20.0f)));
  controller.CompactSpline();
  ASSERT_NE(controller.GetTerrainSpline(), nullptr);
  EXPECT_EQ(controller.GetTerrainSpline()->SplinePointsCount(), 80);
}

struct PeakCase {
  const char* name;
  float left, centre, right;
  float expected;
};

TEST_F(TerrainSplineTest, PeakFixLevelsOneSampleSpikesAndPitsOnly) {
  const PeakCase cases[] = {
      {"peak", 1.0f, 5.0f, 2.0f, 2.0f}, {"pit", -1.0f, -5.0f, -2.0f, -2.0f}, {"slope", 1.0f, 2.0f, 3.0f, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerrainRefreshDataPool::Reset();
    auto curve = FlatCurve(10.0f);
    TerrainSpline spline(curve, 0.25f);
    auto& points = spline.SplinePoints();
    // A crater changed samples 10..20; sample 21 is the edge beside it.
    auto crater = TerrainRefreshDataPool::Take(spline.SplinePointsCount(), TerrainRefreshData::SourceType::Indent);
    for (int i = 10; i <= 20; ++i) crater->AddControlPoint(i, points[i].Position, points[i].Position);
    points[20].Position.y = c.left;
    points[21].Position.y = c.centre;
    points[22].Position.y = c.right;
    auto fixes = spline.FixSplinePeaks(*crater, TerrainRefreshData::SourceType::Indent);
    ASSERT_TRUE(fixes);
    EXPECT_FLOAT_EQ(points[21].Position.y, c.expected);
    EXPECT_EQ(fixes->Contains(21), c.centre != c.expected);
    if (fixes->Contains(21)) {
      EXPECT_FLOAT_EQ(fixes->GetControlPointData(0).OldPosition.y, c.centre);
      EXPECT_FLOAT_EQ(fixes->GetControlPointData(0).NewPosition.x, points[21].Position.x);
    }
  }
}

TEST_F(TerrainSplineTest, PeakFixOfAnEmptyRecordTakesNothing) {
  auto curve = FlatCurve(10.0f);
  TerrainSpline spline(curve, 0.25f);
  auto record = TerrainRefreshDataPool::Take(40, TerrainRefreshData::SourceType::Indent);
  const int free = TerrainRefreshDataPool::FreeCount();
  EXPECT_FALSE(spline.FixSplinePeaks(*record, TerrainRefreshData::SourceType::Indent));
  EXPECT_EQ(TerrainRefreshDataPool::FreeCount(), free);
}

TEST_F(TerrainSplineTest, PeakFixAtTheGroundEdgesSkipsMissingNeighbours) {
  auto curve = FlatCurve(2.0f);
  TerrainSpline spline(curve, 0.25f);
  auto& points = spline.SplinePoints();
  auto record = TerrainRefreshDataPool::Take(spline.SplinePointsCount(), TerrainRefreshData::SourceType::Indent);
  for (int i = 0; i < spline.SplinePointsCount(); ++i) {
    points[i].Position.y = (i % 2 == 0) ? 1.0f : -1.0f;
    record->AddControlPoint(i, points[i].Position, points[i].Position);
  }
  auto fixes = spline.FixSplinePeaks(*record, TerrainRefreshData::SourceType::Indent);
  ASSERT_TRUE(fixes);
  EXPECT_EQ(fixes->AffectedPointsCount(), 0);
}

// The fixes merged straight into the changed record are the ones a separate record, merged after,
// brings: the same samples levelled, the same entries in the same order with the same old and new
// positions, the same changed range.
TEST_F(TerrainSplineTest, PeakFixesMergedInPlaceAreTheSeparateRecordsMerged) {
  struct Height {
    int sample;
    float y;
  };
  struct Case {
    const char* name;
    int first, last;  // the changed samples; negative: counted back from one past the last sample
    std::vector<Height> heights;
  };
  const std::vector<Case> cases = {
      {"a peak left and a pit right of the change", 10, 20, {{9, 3.0f}, {21, -3.0f}}},
      {"the change's own end samples stick out", 10, 20, {{10, 4.0f}, {20, -4.0f}}},
      {"one changed sample, a peak", 15, 15, {{15, 2.0f}}},
      {"a peak beside a peak", 10, 20, {{9, 2.0f}, {10, 3.0f}}},
      {"the change starts at the ground's first sample, a peak next to the last", 0, -3, {{1, 1.0f}, {-2, 2.0f}}},
      {"nothing to level", 10, 20, {}},
  };
  const auto bits = [](Vector2 v) {
    std::uint64_t out = 0;
    std::memcpy(&out, &v, sizeof out);
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerrainRefreshDataPool::Reset();
    auto curve = FlatCurve(10.0f);
    TerrainSpline separate(curve, 0.25f);
    TerrainSpline inPlace(curve, 0.25f);
    const int n = separate.SplinePointsCount();
    const auto at = [n](int i) { return i < 0 ? n + i : i; };
    auto expected = TerrainRefreshDataPool::Take(n, TerrainRefreshData::SourceType::TerrainSmoother);
    auto actual = TerrainRefreshDataPool::Take(n, TerrainRefreshData::SourceType::TerrainSmoother);
    for (TerrainSpline* spline : {&separate, &inPlace}) {
      auto& points = spline->SplinePoints();
      TerrainRefreshData& record = spline == &separate ? *expected : *actual;
      for (int i = at(c.first); i <= at(c.last); ++i) {
        const Vector2 old = points[static_cast<std::size_t>(i)].Position;
        points[static_cast<std::size_t>(i)].Position.y -= 0.5f;
        record.AddControlPoint(i, old, points[static_cast<std::size_t>(i)].Position);
      }
      for (const Height& h : c.heights) points[static_cast<std::size_t>(at(h.sample))].Position.y = h.y;
    }
    if (auto fixes = separate.FixSplinePeaks(*expected, TerrainRefreshData::SourceType::TerrainSmoother))
      expected->Merge(*fixes);
    inPlace.FixSplinePeaksInto(*actual);

    for (int i = 0; i < n; ++i)
      ASSERT_EQ(bits(inPlace.SplinePoints()[static_cast<std::size_t>(i)].Position),
                bits(separate.SplinePoints()[static_cast<std::size_t>(i)].Position))
          << "sample " << i;
    ASSERT_EQ(actual->AffectedPointsCount(), expected->AffectedPointsCount());
    for (int k = 0; k < expected->AffectedPointsCount(); ++k) {
      const ControlPointData& want = expected->ControlPoints()[static_cast<std::size_t>(k)];
      const ControlPointData& got = actual->ControlPoints()[static_cast<std::size_t>(k)];
      EXPECT_EQ(got.Index, want.Index) << "entry " << k;
      EXPECT_EQ(bits(got.OldPosition), bits(want.OldPosition)) << "entry " << k;
      EXPECT_EQ(bits(got.NewPosition), bits(want.NewPosition)) << "entry " << k;
    }
    EXPECT_EQ(actual->FirstAffectedPointIndex(), expected->FirstAffectedPointIndex());
    EXPECT_EQ(actual->LastAffectedPointIndex(), expected->LastAffectedPointIndex());
    EXPECT_EQ(actual->ExtendedFirstAffectedPointIndex(), expected->ExtendedFirstAffectedPointIndex());
    EXPECT_EQ(actual->ExtendedLastAffectedPointIndex(), expected->ExtendedLastAffectedPointIndex());
  }
}

// Moves the samples first … last up by `dy` (and right by `dx`) through a record, and refreshes.
void MoveThroughRecord(TerrainSpline& spline, TerrainRefreshData& record, int first, int last, float dy, float dx = 0.0f) {
  auto& points = spline.SplinePoints();
  for (int i = first; i <= last; ++i) {
    auto& point = points[static_cast<std::size_t>(i)];
    const Vector2 old = point.Position;
    point.Position += Vector2{dx, dy};
    record.AddControlPoint(i, old, point.Position);
  }
  record.Build();
  spline.Refresh(record.ExtendedAffectedPointIndices());
}

TEST_F(TerrainSplineTest, AChangeThatKeptEveryXLeavesEveryHeldLookUpAsItWas) {
  struct Case {
    int first, last;           // negative: counted back from one past the last sample
    bool leftHeld, rightHeld;  // whether some X left (right) of the change is held
  };
  // The middle, one sample, both ends and next to them.
  const Case cases[] = {{60, 75, true, true},  {80, 80, true, true},    {0, 4, false, true},
                        {1, 3, false, true},   {2, 6, true, true},      {-10, -1, true, false},
                        {-7, -3, true, true},  {-6, -2, true, false},   {0, -1, false, false}};
  for (Case c : cases) {
    TerrainSpline spline(MakeCurve({{0.0f, 0.0f}, {10.0f, 3.0f}, {25.0f, -1.0f}, {40.0f, 2.0f}}), 0.25f);
    const int count = spline.SplinePointsCount();
    if (c.first < 0) c.first += count;
    if (c.last < 0) c.last += count;
    SCOPED_TRACE(::testing::Message() << c.first << ".." << c.last << " of " << count);
    // Every sample's X and the X between them, and beyond both ends.
    std::vector<float> xs;
    for (const auto& point : spline.SplinePoints()) {
      xs.push_back(point.Position.x);
      xs.push_back(point.Position.x + 0.125f);
    }
    xs.push_back(-3.0f);
    xs.push_back(45.0f);
    std::vector<Vector2> before;
    for (const float x : xs) before.push_back(spline.GetPositionOnSplineFromPositionX(x));

    auto record = TerrainRefreshDataPool::Take(spline.SplinePointsCount(), TerrainRefreshData::SourceType::TerrainSmoother);
    MoveThroughRecord(spline, *record, c.first, c.last, 0.5f);
    const UntouchedX untouched = spline.UntouchedByChange(*record);
    bool left = false, right = false, changedSeen = false;
    for (std::size_t k = 0; k < xs.size(); ++k) {
      const Vector2 after = spline.GetPositionOnSplineFromPositionX(xs[k]);
      const bool same = BitsOf(after.x) == BitsOf(before[k].x) && BitsOf(after.y) == BitsOf(before[k].y);
      changedSeen |= !same;
      if (!untouched.Holds(xs[k])) continue;
      EXPECT_TRUE(same) << "x " << xs[k] << ": " << before[k].y << " -> " << after.y;
      left |= xs[k] < spline.SplinePoints()[static_cast<std::size_t>(c.first)].Position.x;
      right |= xs[k] > spline.SplinePoints()[static_cast<std::size_t>(c.last)].Position.x;
    }
    EXPECT_TRUE(changedSeen);
    EXPECT_EQ(left, c.leftHeld);
    EXPECT_EQ(right, c.rightHeld);
  }
}

// A fall refreshed twice and then mended is forgotten: a change after it holds X either side again,
// as on ground that never fell.
TEST_F(TerrainSplineTest, AMendedFallNoLongerKeepsXFromBeingHeld) {
  TerrainSpline spline(FlatCurve(40.0f), 0.25f);
  auto overhang = TerrainRefreshDataPool::Take(spline.SplinePointsCount(), TerrainRefreshData::SourceType::Indent);
  MoveThroughRecord(spline, *overhang, 120, 120, 0.0f, -0.6f);
  auto again = TerrainRefreshDataPool::Take(spline.SplinePointsCount(), TerrainRefreshData::SourceType::Indent);
  MoveThroughRecord(spline, *again, 120, 120, 0.1f);
  auto mended = TerrainRefreshDataPool::Take(spline.SplinePointsCount(), TerrainRefreshData::SourceType::Indent);
  MoveThroughRecord(spline, *mended, 120, 120, 0.0f, 0.6f);
  auto record = TerrainRefreshDataPool::Take(spline.SplinePointsCount(), TerrainRefreshData::SourceType::TerrainSmoother);
  MoveThroughRecord(spline, *record, 60, 70, 0.5f);
  const UntouchedX untouched = spline.UntouchedByChange(*record);
  EXPECT_TRUE(untouched.Holds(5.0f));
  EXPECT_TRUE(untouched.Holds(35.0f));
}

TEST_F(TerrainSplineTest, NoXIsHeldWhenTheChangeMovedAnXTheGroundFallsOrMovedSinceTheRefresh) {
  const auto noneHeld = [](const UntouchedX& untouched) {
    for (float x = -2.0f; x <= 42.0f; x += 0.0625f)
      if (untouched.Holds(x)) return false;
    return true;
  };
  {
    SCOPED_TRACE("a change that moved X, as a crater does");
    TerrainSpline spline(FlatCurve(40.0f), 0.25f);
    auto record = TerrainRefreshDataPool::Take(spline.SplinePointsCount(), TerrainRefreshData::SourceType::Indent);
    MoveThroughRecord(spline, *record, 60, 70, -0.5f, 0.01f);
    EXPECT_TRUE(noneHeld(spline.UntouchedByChange(*record)));
  }
  {
    SCOPED_TRACE("a ground whose X fall somewhere");
    TerrainSpline spline(FlatCurve(40.0f), 0.25f);
    auto overhang = TerrainRefreshDataPool::Take(spline.SplinePointsCount(), TerrainRefreshData::SourceType::Indent);
    MoveThroughRecord(spline, *overhang, 120, 120, 0.0f, -0.6f);
    auto record = TerrainRefreshDataPool::Take(spline.SplinePointsCount(), TerrainRefreshData::SourceType::TerrainSmoother);
    MoveThroughRecord(spline, *record, 60, 70, 0.5f);
    EXPECT_TRUE(noneHeld(spline.UntouchedByChange(*record)));
  }
  {
    SCOPED_TRACE("samples taken for writing after the refresh");
    TerrainSpline spline(FlatCurve(40.0f), 0.25f);
    auto record = TerrainRefreshDataPool::Take(spline.SplinePointsCount(), TerrainRefreshData::SourceType::TerrainSmoother);
    MoveThroughRecord(spline, *record, 60, 70, 0.5f);
    spline.SplinePoints()[10].Position.y = 1.0f;
    EXPECT_TRUE(noneHeld(spline.UntouchedByChange(*record)));
  }
  {
    SCOPED_TRACE("an empty change");
    TerrainSpline spline(FlatCurve(40.0f), 0.25f);
    auto record = TerrainRefreshDataPool::Take(spline.SplinePointsCount(), TerrainRefreshData::SourceType::TerrainSmoother);
    EXPECT_TRUE(noneHeld(spline.UntouchedByChange(*record)));
  }
}

// Kept reads stand in for the look-ups only while those would answer bit for bit as when kept: on a
// flat ground (zones start every 5 in X), the X under a body and probes near it (low over the
// ground, as the tilt's track probes are) or one high above the ground are asked before and after
// each change.
TEST_F(TerrainSplineTest, KeptReadsHoldOnlyWhileTheLookUpsAnswerAsBefore) {
  const std::vector<Vector2> near = {{19.0f, 0.5f}, {16.8f, 0.7f}, {21.2f, 0.7f}};
  struct Case {
    const char* name;
    std::vector<Vector2> probes;
    std::vector<int> moved;
    float dy, dx;
    bool holds;
    bool answersMove;  // the change moves some answer, so a check that misses it shows
  };
  const Case cases[] = {
      {"far right", near, {142, 143, 144, 145, 146, 147}, 0.5f, 0.0f, true, false},
      {"far left, off the zones' first samples", near, {10, 11, 12, 13, 14, 15, 16, 17, 18}, -0.5f, 0.0f, true, false},
      {"a refresh that moved nothing under the body", near, {70, 72, 74, 76, 78, 80}, 0.0f, 0.0f, true, false},
      {"the first samples of zones no probe comes near", near, {0, 20}, 0.5f, 0.0f, true, false},
      {"under the body", near, {74, 75, 76, 77, 78}, 0.5f, 0.0f, false, true},
      {"an X pushed back past its neighbour far away", near, {142}, 0.0f, -0.4f, false, false},
      {"a sample off the pair rising toward a high probe", {{31.0f, 3.0f}}, {128}, 2.5f, 0.0f, false, true},
      {"the two nearest zones' first samples lifted away", {{19.0f, 0.5f}}, {60, 80}, 50.0f, 0.0f, false, true},
  };
  const float x = 19.0f;
  const auto same = [](Vector2 a, Vector2 b) { return BitsOf(a.x) == BitsOf(b.x) && BitsOf(a.y) == BitsOf(b.y); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerrainSpline spline(FlatCurve(40.0f), 0.25f);
    ASSERT_EQ(spline.ZoneSize(), 20);
    const auto answers = [&] {
      std::vector<Vector2> found = {spline.GetPositionOnSplineFromPositionX(x)};
      for (const Vector2 probe : c.probes)
        found.push_back(spline.GetNearestSplineWorldPosition({probe.x, probe.y, 0.0f}).XY());
      return found;
    };
    const std::vector<Vector2> before = answers();
    TerrainSpline::KeptReads kept;
    ASSERT_TRUE(spline.KeepReads(x, c.probes, kept));
    EXPECT_TRUE(spline.ReadsHold(kept));
    auto& points = spline.SplinePoints();
    for (const int i : c.moved) points[static_cast<std::size_t>(i)].Position += Vector2{c.dx, c.dy};
    spline.Refresh(c.moved);
    const std::vector<Vector2> after = answers();
    bool allSame = true;
    for (std::size_t k = 0; k < before.size(); ++k) allSame &= same(before[k], after[k]);
    EXPECT_EQ(spline.ReadsHold(kept), c.holds);
    if (spline.ReadsHold(kept)) {
      EXPECT_TRUE(allSame);
    }
    EXPECT_EQ(!allSame, c.answersMove);
  }
  {
    SCOPED_TRACE("samples taken for writing after the refresh, other ground, a probe not a number");
    TerrainSpline spline(FlatCurve(40.0f), 0.25f);
    TerrainSpline other(FlatCurve(40.0f), 0.25f);
    TerrainSpline::KeptReads kept;
    ASSERT_TRUE(spline.KeepReads(x, near, kept));
    EXPECT_FALSE(other.ReadsHold(kept));
    spline.SplinePoints();
    EXPECT_FALSE(spline.ReadsHold(kept));
    EXPECT_FALSE(spline.KeepReads(x, near, kept));
    EXPECT_FALSE(spline.ReadsHold(kept));
    spline.Refresh({0});
    const std::vector<Vector2> broken = {{std::numeric_limits<float>::quiet_NaN(), 0.5f}};
    EXPECT_FALSE(spline.KeepReads(x, broken, kept));
    EXPECT_FALSE(spline.ReadsHold(kept));
  }
  {
    // The check compares several samples at once: a change to any one of them, in either half of
    // its position and by the least amount a float can move, must show.
    SCOPED_TRACE("each kept sample alone nudged by one step in X or in height, or its height's zero turned to -0");
    TerrainSpline spline(FlatCurve(40.0f), 0.25f);
    TerrainSpline::KeptReads kept;
    ASSERT_TRUE(spline.KeepReads(x, near, kept));
    const int last = kept.first + static_cast<int>(kept.positions.size()) - 1;
    const std::function<void(Vector2&)> nudges[] = {
        [](Vector2& p) { p.x = std::nextafter(p.x, 100.0f); },
        [](Vector2& p) { p.y = std::nextafter(p.y, 100.0f); },
        [](Vector2& p) { p.y = -p.y; },
    };
    for (std::size_t n = 0; n < std::size(nudges); ++n) {
      for (int k = kept.first; k <= last; ++k) {
        SCOPED_TRACE(std::to_string(n) + " at sample " + std::to_string(k));
        const Vector2 was = spline.SplinePoints()[static_cast<std::size_t>(k)].Position;
        nudges[n](spline.SplinePoints()[static_cast<std::size_t>(k)].Position);
        spline.Refresh({k});
        EXPECT_FALSE(spline.ReadsHold(kept));
        spline.SplinePoints()[static_cast<std::size_t>(k)].Position = was;
        spline.Refresh({k});
        EXPECT_TRUE(spline.ReadsHold(kept));
      }
    }
  }
}

}  // namespace
}  // namespace quillmoor::terrain
