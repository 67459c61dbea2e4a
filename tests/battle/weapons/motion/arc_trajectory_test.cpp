#include "battle/weapons/motion/arc_trajectory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "motion_test_support.h"

namespace quillmoor::weapons {
namespace {

using engine::Vector2;
using testing::AngleOf;
using testing::Fly;
using testing::Ground;

constexpr Vector2 kGravity{0.0f, -20.0f};
constexpr Vector2 kNoForce{};
constexpr Vector2 kUp{0.0f, 1.0f};

struct Solve {
  bool found = false;
  Vector2 aim;
  float length = -1.0f;
};

Solve SolveArc(Ground& ground, float speed, Vector2 start, Vector2 target, std::optional<float> minAngle = std::nullopt,
               Vector2 gravity = kGravity, Vector2 force = kNoForce) {
  Solve solve;
  solve.found = ArcTrajectory::TryGetAimVector(ground.spline, minAngle, speed, gravity, kUp, start, target, force,
                                               solve.aim, solve.length);
  return solve;
}

TEST(ArcTrajectoryTest, PredictionIsTheClosedFormArc) {
  const auto at1 = ArcTrajectory::PredictTrajectoryAtTime(1.0f, {0.6f, 0.8f}, 50.0f, kGravity);
  const auto at2 = ArcTrajectory::PredictTrajectoryAtTime(2.0f, {0.6f, 0.8f}, 50.0f, kGravity);
  EXPECT_FLOAT_EQ(at1.x, 30.0f);
  EXPECT_FLOAT_EQ(at1.y, 30.0f);
  EXPECT_FLOAT_EQ(at2.x, 60.0f);
  EXPECT_FLOAT_EQ(at2.y, 40.0f);
  const auto windy = ArcTrajectory::PredictTrajectoryAtTime(2.0f, {0.6f, 0.8f}, 50.0f, kGravity, {3.0f, 0.0f});
  EXPECT_FLOAT_EQ(windy.x, 66.0f);
  EXPECT_FLOAT_EQ(windy.z, 0.0f);
}

// Every solved aim is flown as a real projectile over the same ground: it must pass the target
// and must not land before reaching its column.
struct HitCase {
  std::string name;
  std::vector<Vector2> ground;
  Vector2 start;
  Vector2 target;
  float speed;
  float minAngle;  // of the accepted aim
  float maxAngle;
};

class ArcTrajectoryHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(ArcTrajectoryHitTest, SolvedAimHitsTheTarget) {
  const HitCase& c = GetParam();
  Ground ground(c.ground);
  const Solve solve = SolveArc(ground, c.speed, c.start, c.target);
  ASSERT_TRUE(solve.found);
  EXPECT_LE(solve.aim.Magnitude(), 1.0f + 1e-5f);
  const float angle = c.target.x > c.start.x ? AngleOf(solve.aim) : 180.0f - AngleOf(solve.aim);
  EXPECT_GE(angle, c.minAngle - 1e-3f);
  EXPECT_LE(angle, c.maxAngle + 1e-3f);

  const auto flight = Fly(ground, c.start, solve.aim * c.speed, kGravity, c.target);
  EXPECT_LT(flight.closest, 1.5f);
  ASSERT_TRUE(flight.landing.has_value());
  const float pastTarget = c.target.x > c.start.x ? flight.landing->x - c.target.x : c.target.x - flight.landing->x;
  EXPECT_GT(pastTarget, -1.5f) << "landed short at x = " << flight.landing->x;
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, ArcTrajectoryHitTest,
    ::testing::Values(
        HitCase{"FlatRightwards", {{0, 0}, {200, 0}}, {20, 3}, {60, 4}, 40.0f, 45.0f, 45.0f},
        HitCase{"FlatLeftwards", {{0, 0}, {200, 0}}, {100, 3}, {60, 4}, 40.0f, 45.0f, 45.0f},
        HitCase{"OverAHill", {{0, 0}, {35, 0}, {40, 15}, {45, 0}, {200, 0}}, {20, 3}, {60, 4}, 40.0f, 54.0f, 75.0f},
        HitCase{"UpOntoAPlateau", {{0, 0}, {50, 0}, {55, 10}, {200, 10}}, {20, 3}, {80, 14}, 40.0f, 45.0f, 75.0f},
        HitCase{"DownIntoAValley", {{0, 10}, {40, 10}, {45, 0}, {200, 0}}, {20, 13}, {70, 4}, 40.0f, 45.0f, 75.0f}),
    [](const auto& info) { return info.param.name; });

TEST(ArcTrajectoryTest, TargetAtTheFullStrengthRangeTakesFullStrength) {
  Ground ground({{0, 0}, {200, 0}});
  // 40² · sin 90° / 20 = 80 units: the full-strength 45° arc lands exactly on the target's height.
  const Solve solve = SolveArc(ground, 40.0f, {20, 3}, {100, 3});
  ASSERT_TRUE(solve.found);
  EXPECT_NEAR(solve.aim.Magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(AngleOf(solve.aim), 45.0f, 1e-3f);
}

TEST(ArcTrajectoryTest, TargetBeyondTheFullStrengthRangeFailsAtTheFirstAngle) {
  Ground ground({{0, 0}, {200, 0}});
  const Solve solve = SolveArc(ground, 40.0f, {20, 3}, {130, 3});
  EXPECT_FALSE(solve.found);
  // No steeper angle was tried: the out value is the 45° direction.
  EXPECT_NEAR(AngleOf(solve.aim), 45.0f, 1e-3f);
  EXPECT_NEAR(solve.aim.Magnitude(), 1.0f, 1e-5f);
}

// A wall between the columns blocks every angle; without it the first angle tried wins.
TEST(ArcTrajectoryTest, AngleWalkStartsAtTheOverrideAndEndsAfter87Degrees) {
  struct Case {
    std::optional<float> minAngle;
    bool wall;
    bool found;
    float lastAngle;
  };
  const Case cases[] = {
      {60.0f, false, true, 60.0f},
      {60.0f, true, false, 87.0f},
      {std::nullopt, true, false, 87.0f},
      {std::nullopt, false, true, 45.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.minAngle.value_or(-1.0f)) + (c.wall ? " with wall" : " open"));
    Ground ground(c.wall ? std::vector<Vector2>{{0, 0}, {34, 0}, {35, 500}, {36, 0}, {200, 0}}
                         : std::vector<Vector2>{{0, 0}, {200, 0}});
    // Speed 80 reaches 30 units even at 87°, so the walk is ended by the blocked arcs alone.
    const Solve solve = SolveArc(ground, 80.0f, {20, 3}, {50, 3}, c.minAngle);
    EXPECT_EQ(solve.found, c.found);
    EXPECT_NEAR(AngleOf(solve.aim), c.lastAngle, 1e-3f);
  }
}

TEST(ArcTrajectoryTest, OverrideOfZeroAllowsThirtyAngles) {
  // A ridge blocks everything below 87°; from 0° the walk still gets there within 30 attempts.
  Ground ground({{0, 0}, {34, 0}, {35, 500}, {36, 0}, {200, 0}});
  // A target a little below the gun, so that even the flat 0° arc does not fall short of it.
  const Solve solve = SolveArc(ground, 80.0f, {20, 3}, {50, 1}, 0.0f);
  EXPECT_FALSE(solve.found);
  EXPECT_NEAR(AngleOf(solve.aim), 87.0f, 1e-3f);
}

TEST(ArcTrajectoryTest, TrajectoryLengthIsTheGroundBetweenTheColumnsOfTheAcceptedArc) {
  struct Case {
    std::vector<Vector2> points;
    float groundLength;
  };
  const float slope = std::sqrt(5.0f * 5.0f + 15.0f * 15.0f);
  const Case cases[] = {
      {{{0, 0}, {200, 0}}, 40.0f},
      // Several angles are tried over the hill; only the accepted one's walk counts.
      {{{0, 0}, {35, 0}, {40, 15}, {45, 0}, {200, 0}}, 15.0f + 2.0f * slope + 15.0f},
  };
  for (const auto& c : cases) {
    Ground ground(c.points);
    const Solve solve = SolveArc(ground, 40.0f, {20, 3}, {60, 4});
    ASSERT_TRUE(solve.found);
    EXPECT_NEAR(solve.length, c.groundLength, 1.0f);
  }
}

TEST(ArcTrajectoryTest, UnusableLaunchSpeedFailsWithoutDividingByZero) {
  Ground ground({{0, 0}, {200, 0}});
  for (const float speed : {0.0f, -5.0f, std::nanf(""), INFINITY}) {
    SCOPED_TRACE(speed);
    const Solve solve = SolveArc(ground, speed, {20, 3}, {60, 3});
    EXPECT_FALSE(solve.found);
    EXPECT_TRUE(std::isfinite(solve.aim.x) && std::isfinite(solve.aim.y));
    EXPECT_EQ(solve.length, 0.0f);
  }
}

TEST(ArcTrajectoryTest, OnlyTheVerticalPartOfTheAdditionalForceShapesTheStrength) {
  Ground ground({{0, 0}, {200, 0}});
  const Solve calm = SolveArc(ground, 40.0f, {20, 3}, {60, 3});
  const Solve windy = SolveArc(ground, 40.0f, {20, 3}, {60, 3}, std::nullopt, kGravity, {5.0f, 0.0f});
  ASSERT_TRUE(calm.found);
  ASSERT_TRUE(windy.found);
  EXPECT_FLOAT_EQ(calm.aim.x, windy.aim.x);
  EXPECT_FLOAT_EQ(calm.aim.y, windy.aim.y);
  // An extra downward pull makes the bisection ask for more strength.
  const Solve heavy = SolveArc(ground, 40.0f, {20, 3}, {60, 3}, std::nullopt, kGravity, {0.0f, -5.0f});
  ASSERT_TRUE(heavy.found);
  EXPECT_GT(heavy.aim.Magnitude(), calm.aim.Magnitude());
  const auto flight = Fly(ground, {20, 3}, heavy.aim * 40.0f, kGravity + Vector2{0.0f, -5.0f}, {60, 3});
  EXPECT_LT(flight.closest, 1.5f);
}

}  // namespace
}  // namespace quillmoor::weapons
