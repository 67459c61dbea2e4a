#include "battle/weapons/motion/ground_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/weapons/motion/arc_trajectory.h"
#include "motion_test_support.h"

namespace quillmoor::weapons {
namespace {

using engine::Vector2;
using testing::Ground;

// The hierarchy must give the plain walk's answer for every arc: blocked or clear, and the same
// ground walked (up to float rounding of the running sum).
TEST(GroundProfileTest, HierarchyAnswersEqualTheWalkOverEverySample) {
  struct Terrain {
    const char* name;
    std::vector<Vector2> points;
  };
  std::vector<Vector2> rolling;
  for (float x = 0.0f; x <= 400.0f; x += 2.0f) rolling.push_back({x, 3.0f * std::sin(x * 0.07f) + 0.02f * x});
  const Terrain terrains[] = {
      {"flat", {{0, 0}, {300, 0}}},
      {"one thin spike", {{0, 0}, {150, 0}, {150.3f, 40}, {150.6f, 0}, {300, 0}}},
      {"valley", {{0, 30}, {100, 0}, {200, 0}, {300, 30}}},
      {"rolling", rolling},
  };
  struct Shot {
    Vector2 velocity, gravity, start;
  };
  std::vector<Shot> shots;
  for (const float speed : {8.0f, 25.0f, 60.0f, 140.0f})
    for (float degrees = -30.0f; degrees <= 89.0f; degrees += 7.0f)
      for (const float side : {1.0f, -1.0f})
        for (const Vector2 gravity : {Vector2{0.0f, -20.0f}, Vector2{0.0f, 3.0f}, Vector2{0.0f, 0.0f}}) {
          const float radians = degrees * 3.14159265f / 180.0f;
          const Vector2 velocity{side * speed * std::cos(radians), speed * std::sin(radians)};
          shots.push_back({velocity, gravity, {side > 0 ? 20.0f : 280.0f, 4.0f}});
          shots.push_back({velocity, gravity, {150.0f, 1.0f}});  // from the middle of the range
        }
  for (const Terrain& terrain : terrains) {
    Ground ground(terrain.points);
    GroundProfile profile;
    profile.Build(ground.spline);
    const int last = profile.SampleCount() - 1;
    // Whole ground, short spans, single samples, both directions.
    const int spans[][2] = {{0, last}, {last, 0}, {40, 900}, {900, 40}, {600, 601}, {700, 700}, {1150, 1100}};
    int blocked = 0, clear = 0;
    for (const Shot& shot : shots)
      for (const auto& span : spans) {
        const int begin = std::min(span[0], last), end = std::min(span[1], last);
        float fast = -1.0f, slow = -1.0f;
        const bool fastClear = profile.Check(begin, end, shot.velocity, shot.gravity, shot.start, fast);
        const bool slowClear = profile.CheckLinear(begin, end, shot.velocity, shot.gravity, shot.start, slow);
        ASSERT_EQ(fastClear, slowClear) << terrain.name << " v " << shot.velocity.x << ", " << shot.velocity.y
                                        << " g " << shot.gravity.y << " span " << begin << "…" << end;
        ASSERT_NEAR(fast, slow, 1e-3f * (1.0f + slow)) << terrain.name;
        (slowClear ? clear : blocked) += 1;
      }
    // The table exercises both answers on every ground.
    EXPECT_GT(blocked, 0) << terrain.name;
    EXPECT_GT(clear, 0) << terrain.name;
  }
}

TEST(GroundProfileTest, LocalHeightReachesSplinePointsToCheckSamplesEitherSide) {
  // A spike one sample wide blocks an arc that passes over it closer than the margin at the samples
  // whose look-around holds it: SplinePointsToCheck − 1 before it to SplinePointsToCheck after.
  Ground ground({{0, 0}, {50, 0}, {50.25f, 10}, {50.5f, 0}, {100, 0}});
  GroundProfile profile;
  profile.Build(ground.spline);
  const int spike = ground.spline.GetPointIndicesFromPositionX(50.26f).first;
  ASSERT_NEAR(ground.spline.SplinePoints()[static_cast<std::size_t>(spike)].Position.y, 10.0f, 1e-3f);
  // A level shot at height 11 (1 above the spike, less than the far margin 2).
  const Vector2 level{30.0f, 0.0f};
  constexpr int kReach = ArcTrajectory::SplinePointsToCheck;
  for (int offset : {-(kReach - 1), -1, 0, 1, kReach}) {
    float length = 0.0f;
    EXPECT_FALSE(profile.Check(spike + offset, spike + offset, level, {}, {0.0f, 11.0f}, length)) << offset;
  }
  float length = 0.0f;
  EXPECT_TRUE(profile.Check(spike - kReach, spike - kReach, level, {}, {0.0f, 11.0f}, length));
  EXPECT_TRUE(profile.Check(spike + kReach + 1, spike + 40, level, {}, {0.0f, 11.0f}, length));
  EXPECT_NEAR(length, (40 - kReach - 1) * 0.25f, 1e-3f);
}

// Every sample's local height is the highest of the samples within reach, bit for bit, on grounds
// shorter than a window, with peaks at the ends and between, and with a NaN among the samples.
TEST(GroundProfileTest, EachLocalHeightIsTheHighestSampleWithinReach) {
  constexpr int kReach = ArcTrajectory::SplinePointsToCheck;
  struct Case {
    const char* name;
    float width;
    std::function<float(int, int)> height;  // sample index, sample count
  };
  const Case cases[] = {
      {"shorter than a window", 1.5f, [](int i, int) { return static_cast<float>(i % 3); }},
      {"as long as two windows", 4.75f, [](int i, int) { return -static_cast<float>(i); }},
      {"peaks at both ends", 30.0f, [](int i, int n) { return i == 0 || i == n - 1 ? 9.0f : 0.0f; }},
      {"rolling, signed zeros", 60.0f,
       [](int i, int) { return i % 7 == 0 ? -0.0f : i % 5 == 0 ? 0.0f : 2.0f * std::sin(i * 0.37f) - 1.0f; }},
      {"a NaN sample", 30.0f, [](int i, int) { return i == 40 ? std::nanf("") : std::cos(i * 0.2f); }},
  };
  for (const Case& c : cases) {
    Ground ground({{0, 0}, {c.width, 0}});
    auto& points = ground.spline.SplinePoints();
    const int count = static_cast<int>(points.size());
    for (int i = 0; i < count; ++i) points[static_cast<std::size_t>(i)].Position.y = c.height(i, count);
    GroundProfile profile;
    profile.Build(ground.spline);
    ASSERT_EQ(profile.SampleCount(), count) << c.name;
    for (int i = 0; i < count; ++i) {
      float expected = points[static_cast<std::size_t>(i)].Position.y;
      for (int j = std::max(i - kReach, 0); j < std::min(i + kReach, count); ++j)
        expected = std::max(expected, points[static_cast<std::size_t>(j)].Position.y);
      const float got = profile.LocalHeight(i);
      // A zero's sign may differ with the order of the maxima; nothing that tests an arc sees it.
      if (expected == 0.0f && got == 0.0f) continue;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(expected)) << c.name << " sample " << i;
    }
  }
}

// A profile built again over the same ground after samples moved must be bit for bit one built
// afresh: every local height, every hierarchy answer and every ground length walked. The changes
// come one after another on one ground, as a battle makes them.
TEST(GroundProfileTest, BuildingAgainAfterAChangeEqualsAFreshBuild) {
  std::vector<Vector2> hills;
  for (float x = 0.0f; x <= 120.0f; x += 4.0f) hills.push_back({x, 4.0f * std::sin(x * 0.11f) + 0.03f * x});
  Ground ground(hills);
  auto& points = ground.spline.SplinePoints();
  const int n = static_cast<int>(points.size());
  ASSERT_GT(n, 200);
  const auto raise = [&points](int from, int to, float by) {
    for (int i = from; i <= to; ++i) points[static_cast<std::size_t>(i)].Position.y += by * (1.0f + 0.1f * (i % 3));
  };
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"nothing moved", [] {}},
      {"one sample raised into a spike", [&] { raise(230, 230, 9.0f); }},
      {"a smoothing run", [&] { raise(100, 117, -0.013f); }},
      {"the first samples", [&] { raise(0, 3, 1.5f); }},
      {"the last samples", [&] { raise(n - 4, n - 1, -2.0f); }},
      {"a crater pushing samples sideways",
       [&] {
         for (int i = 300; i <= 320; ++i) points[static_cast<std::size_t>(i)].Position += {0.05f, -1.0f};
       }},
      {"a zero's sign", [&] { points[150].Position.y = 0.0f; }},
      {"and back", [&] { points[150].Position.y = -0.0f; }},
      {"two runs far apart", [&] { raise(20, 25, 0.5f), raise(n - 30, n - 20, 0.7f); }},
      {"a NaN height", [&] { points[200].Position.y = std::nanf(""); }},
      {"the NaN gone", [&] { points[200].Position.y = 1.0f; }},
      {"every sample", [&] { raise(0, n - 1, 0.25f); }},
  };
  const Vector2 gravity{0.0f, -20.0f};
  GroundProfile kept;
  for (const Change& change : changes) {
    change.apply();
    kept.Build(ground.spline);
    GroundProfile fresh;
    fresh.Build(ground.spline);
    ASSERT_EQ(kept.SampleCount(), fresh.SampleCount()) << change.name;
    for (int i = 0; i < n; ++i)
      ASSERT_EQ(std::bit_cast<std::uint32_t>(kept.LocalHeight(i)), std::bit_cast<std::uint32_t>(fresh.LocalHeight(i)))
          << change.name << " sample " << i;
    // An arc high above everything walks the whole span: the ground length from every sample.
    for (int i = 0; i < n; ++i) {
      float a = 0.0f, b = 0.0f;
      kept.CheckLinear(0, i, {1.0f, 0.0f}, {}, {0.0f, 1e4f}, a);
      fresh.CheckLinear(0, i, {1.0f, 0.0f}, {}, {0.0f, 1e4f}, b);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b)) << change.name << " sample " << i;
    }
    for (float degrees = 5.0f; degrees < 85.0f; degrees += 8.0f)
      for (const float side : {1.0f, -1.0f}) {
        const float radians = degrees * 3.14159265f / 180.0f;
        const Vector2 velocity{side * 30.0f * std::cos(radians), 30.0f * std::sin(radians)};
        const Vector2 start{side > 0 ? 10.0f : 110.0f, 8.0f};
        const int begin = side > 0 ? 40 : n - 40, end = side > 0 ? n - 1 : 0;
        float a = 0.0f, b = 0.0f;
        ASSERT_EQ(kept.Check(begin, end, velocity, gravity, start, a), fresh.Check(begin, end, velocity, gravity, start, b))
            << change.name << " at " << degrees;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b)) << change.name << " at " << degrees;
      }
    // Level shots at every height: some clear all but the highest ground, which only the root holds.
    for (float height = -6.0f; height < 24.0f; height += 0.25f) {
      float a = 0.0f, b = 0.0f;
      ASSERT_EQ(kept.Check(0, n - 1, {30.0f, 0.0f}, {}, {0.0f, height}, a),
                fresh.Check(0, n - 1, {30.0f, 0.0f}, {}, {0.0f, height}, b))
          << change.name << " level at " << height;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b)) << change.name << " at " << height;
    }
  }
}

TEST(GroundProfileTest, ProfileFollowsTheGroundWhenItsSamplesMove) {
  Ground ground({{0, 0}, {100, 0}});
  const Vector2 level{30.0f, 0.0f};
  float length = 0.0f;
  EXPECT_TRUE(GroundProfile::Of(ground.spline).Check(0, 300, level, {}, {0.0f, 5.0f}, length));
  ground.spline.SplinePoints()[200].Position.y = 20.0f;  // a wall appears
  ground.spline.Refresh({200});
  EXPECT_FALSE(GroundProfile::Of(ground.spline).Check(0, 300, level, {}, {0.0f, 5.0f}, length));
}

}  // namespace
}  // namespace quillmoor::weapons
