// The planners' arithmetic: the move grid and its maps, the place score, the aim errors.

#include <gtest/gtest.h>

#include <cmath>

#include "battle/vehicles/ai/ai_aiming_planner.h"
#include "battle/vehicles/ai/ai_configs.h"
#include "battle/vehicles/ai/ai_moving_planner.h"
#include "engine/core/random.h"

namespace quillmoor::vehicles {
namespace {

using settings::AffectType;

float AngleBetweenDegrees(engine::Vector2 a, engine::Vector2 b) {
  return std::fabs(std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y)) * 180.0f / 3.14159265f;
}

TEST(AiMoveGridTest, TheFuelRangeGivesTheCellCountRoundingHalvesToEven) {
  EXPECT_EQ(AiMoveGrid::MaxIndentFor(10, 2), 5);
  EXPECT_EQ((AiMoveGrid{0, 2, AiMoveGrid::MaxIndentFor(10, 2)}.Count()), 11);
  EXPECT_EQ(AiMoveGrid::MaxIndentFor(9, 2), 4);  // 4.5 rounds to 4
  EXPECT_EQ((AiMoveGrid{0, 2, AiMoveGrid::MaxIndentFor(9, 2)}.Count()), 9);
  EXPECT_EQ((AiMoveGrid{0, 2, AiMoveGrid::MaxIndentFor(0, 2)}.Count()), 1) << "no fuel: its own place";
}

TEST(AiMoveGridTest, ItemsCountFromTheVehicleOutwardsOnEachSide) {
  const AiMoveGrid grid{100, 2, 5};
  // An item exactly at the vehicle counts in the centre and in every cell of both sides.
  EXPECT_EQ(grid.ItemsMap({100}), (std::vector<std::int32_t>(11, 1)));
  // 0.5 to the right rounds away from the centre into the next cell.
  EXPECT_EQ(grid.IndexOf(100.5f), 6);
  EXPECT_EQ(grid.IndexOf(99.5f), 4);
  EXPECT_EQ(grid.ItemsMap({100.5f}), (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));
  // One on each side, one beyond the reach.
  EXPECT_EQ(grid.ItemsMap({96, 103, 150}), (std::vector<std::int32_t>{1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1}));
}

TEST(AiMoveGridTest, AZoneMarksThePlacesOnlyReachableThroughIt) {
  const AiMoveGrid grid{100, 2, 5};
  const auto identity = [](float x) { return x; };
  auto zone = [](AffectType type, std::vector<std::pair<float, float>> ranges) {
    AiZoneRanges zone{type, {}};
    for (auto [min, max] : ranges) zone.rangesX.emplace_back(min, max);
    return zone;
  };
  // Wholly right: from the zone to the right end; wholly left: from the left end to it; under the
  // vehicle: its own extent.
  EXPECT_EQ(grid.AffectsMap({zone(AffectType::FireZone, {{104, 105}})}, {}, identity),
            (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}));
  EXPECT_EQ(grid.AffectsMap({zone(AffectType::FireZone, {{93, 95}})}, {}, identity),
            (std::vector<std::int32_t>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(grid.AffectsMap({zone(AffectType::FireZone, {{99, 101}})}, {}, identity),
            (std::vector<std::int32_t>{0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0}));
  // Ignored types mark nothing.
  EXPECT_EQ(grid.AffectsMap({zone(AffectType::ColdZone, {{104, 105}})}, {AffectType::ColdZone}, identity),
            (std::vector<std::int32_t>(11, 0)));
}

TEST(AiMoveGridTest, EachZoneKeepsItsOwnRangesNotTheIthOfAllRanges) {
  const AiMoveGrid grid{100, 2, 5};
  const auto identity = [](float x) { return x; };
  // A cold zone of two ranges (ignored) before a fire zone of one: pairing by index would give the
  // fire zone the cold zone's second range and the left side would be marked.
  AiZoneRanges cold{AffectType::ColdZone, {}};
  cold.rangesX.emplace_back(104.0f, 105.0f);
  cold.rangesX.emplace_back(93.0f, 94.0f);
  AiZoneRanges fire{AffectType::FireZone, {}};
  fire.rangesX.emplace_back(106.0f, 107.0f);
  EXPECT_EQ(grid.AffectsMap({cold, fire}, {AffectType::ColdZone}, identity),
            (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
}

TEST(AiMoveGridTest, TankClassesPreferASide) {
  const AiMoveGrid grid{0, 2, 2};
  EXPECT_EQ(grid.DistancePriorityMap(settings::TankType::Light), (std::vector<std::int32_t>{0, 0, 1, 1, 1}));
  EXPECT_EQ(grid.DistancePriorityMap(settings::TankType::Heavy), (std::vector<std::int32_t>{1, 1, 1, 0, 0}));
  EXPECT_EQ(grid.DistancePriorityMap(settings::TankType::Medium), (std::vector<std::int32_t>(5, 0)));
}

TEST(AiPlaceScoreTest, DefaultWeightsScoreAHitMinesAndHealth) {
  const AiConfig config;
  const auto& weights = config.PositionWeights();
  const auto& modifiers = config.WeightModifiersHealth();
  AiCellInputs place{.hit = true, .healthModifier = HealthModifier(modifiers, 100, 100)};
  EXPECT_EQ(ScoreCell(weights, place), 4);
  place.mines = 1;
  EXPECT_EQ(ScoreCell(weights, place), 3);
  place.healthModifier = HealthModifier(modifiers, 20, 100);
  EXPECT_EQ(ScoreCell(weights, place), 0);
  // [4, 3, 2, 1]: above 75 % 1, above 50 % 2, above 25 % 3, else 4.
  EXPECT_EQ(HealthModifier(modifiers, 76, 100), 1);
  EXPECT_EQ(HealthModifier(modifiers, 75, 100), 2);
  EXPECT_EQ(HealthModifier(modifiers, 51, 100), 2);
  EXPECT_EQ(HealthModifier(modifiers, 26, 100), 3);
  EXPECT_EQ(HealthModifier(modifiers, 25, 100), 4);
  // Boxes on the way and the side a class prefers add, whatever the health.
  EXPECT_EQ(ScoreCell(weights, AiCellInputs{.healthModifier = 4, .boxes = 2, .priority = 1}), 3);
}

TEST(AiAimErrorTest, TheFinalShotIsOffByTheSpreadsRange) {
  engine::Random::Seed(5);
  const engine::Vector2 aim{0.6f, 0.6f};
  for (int i = 0; i < 300; ++i) {
    const engine::Vector2 spoilt = AiAimingPlanner::RandomizeAimVector(aim, {0, 1}, 5, 1, 0.07f);
    const float angle = AngleBetweenDegrees(aim, spoilt);
    EXPECT_GE(angle, 1.0f - 1e-3f);
    EXPECT_LE(angle, 5.0f + 1e-3f);
    EXPECT_NEAR(spoilt.Magnitude() / aim.Magnitude(), 1.0f, 0.07f + 1e-4f);
  }
  // Spread equal to the exclusion: exactly that angle either side, never a dead-on shot.
  for (int i = 0; i < 20; ++i)
    EXPECT_NEAR(AngleBetweenDegrees(aim, AiAimingPlanner::RandomizeAimVector(aim, {0, 1}, 3, 3, 0)), 3.0f, 1e-3f);
}

TEST(AiAimErrorTest, OnlyTheLengthIsClamped) {
  const auto longer = AiAimingPlanner::ClampAimVector({0, 2}, {0, 1});
  EXPECT_FLOAT_EQ(longer.Magnitude(), 1.0f);
  EXPECT_FLOAT_EQ(longer.y, 1.0f);
  EXPECT_FLOAT_EQ(AiAimingPlanner::ClampAimVector({0.01f, 0}, {0, 1}).Magnitude(), 0.05f);
  EXPECT_EQ(AiAimingPlanner::ClampAimVector({0, 0}, {0, 1}), (engine::Vector2{0, 0}));
  // The direction is free, even pointing into the ground.
  EXPECT_FLOAT_EQ(AiAimingPlanner::ClampAimVector({0, -0.5f}, {0, 1}).y, -0.5f);
}

}  // namespace
}  // namespace quillmoor::vehicles
