#include <gtest/gtest.h>

#include "battle/level/anchors.h"
#include "battle/level/level_flow_events.h"
#include "battle/level/upgrade_data.h"
#include "battle/level/wind_power_calculator.h"

namespace quillmoor::level {
namespace {

TEST(ValueByLevelTest, TakesTheGreatestLevelNotAboveTheCurrentOne) {
  ValueByLevel<float> table({{1, 2.0f}, {3, 4.0f}, {7, 9.0f}});
  struct Case {
    int level;
    float expected;
  };
  for (auto [level, expected] : {Case{1, 2.0f}, Case{2, 2.0f}, Case{3, 4.0f}, Case{6, 4.0f}, Case{10, 9.0f}}) {
    float value = 0.0f;
    EXPECT_TRUE(TryGetValueByLevel(table, UpgradeData{"gun", level, 10, 1}, value));
    EXPECT_EQ(value, expected) << "level " << level;
  }
}

ValueByLevel<int> Table(std::map<int, int> values) { return ValueByLevel<int>(std::move(values)); }

TEST(ValueByLevelTest, RefusesBadTablesAndLevelsWithTheirMessages) {
  auto message = [](const ValueByLevel<int>& table, UpgradeData data) {
    int value = 0;
    try {
      TryGetValueByLevel(table, data, value);
    } catch (const UpgradeValueException& error) {
      return std::string(error.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message(ValueByLevel<int>(), {"gun", 1, 5, 1}), "Upgrade dictionary is empty (id: gun).");
  EXPECT_EQ(message(Table({{2, 1}}), {"gun", 2, 5, 1}), "Upgrade dictionary must contain min level = 1 (id: gun).");
  EXPECT_EQ(message(Table({{1, 1}}), {"gun", 6, 5, 1}), "Incorrect level (level: 6, maxLevel: 5, id: gun).");
  EXPECT_EQ(message(Table({{1, 1}}), {"gun", 0, 5, 1}), "Incorrect level (level: 0, maxLevel: 5, id: gun).");
  EXPECT_EQ(message(Table({{1, 1}, {2, 3}}), {"gun", 2, 1, 1}), "Incorrect level (level: 2, maxLevel: 1, id: gun).");
}

TEST(AnchorsContainerTest, GivesRegisteredDepthsAndRefusesOthers) {
  AnchorsContainer anchors;
  anchors.Register(AnchorType::Vehicle, -3.0f);
  EXPECT_EQ(anchors.GetPositionZ(AnchorType::Vehicle), -3.0f);
  auto moved = anchors.SetGlobalPositionZ(AnchorType::Vehicle, engine::Vector2{1.0f, 2.0f});
  EXPECT_EQ(moved.x, 1.0f);
  EXPECT_EQ(moved.y, 2.0f);
  EXPECT_EQ(moved.z, -3.0f);
  EXPECT_THROW(anchors.GetPositionZ(AnchorType::Background), AnchorsNotSetUpException);
}

TEST(LevelFlowEventsTest, ShotEventsReachSubscribersUntilTheyLeave) {
  LevelFlowEvents events;
  int started = 0;
  int completed = 0;
  int token = events.SubscribeOnShotStarted([&](const ShotDataPtr&) { ++started; });
  events.SubscribeOnShotCompleted([&] { ++completed; });
  events.StartShot(nullptr);
  events.CompleteShot();
  events.UnsubscribeOnShotStarted(token);
  events.StartShot(nullptr);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(completed, 1);
}

TEST(WindPowerCalculatorTest, BlowsOnlyWhenTheBattleHasWind) {
  WindPowerCalculator wind;
  wind.SetWind(false, 3.0f);
  EXPECT_EQ(wind.GetWindPowerVector().x, 0.0f);
  wind.SetWind(true, -2.5f);
  EXPECT_EQ(wind.GetWindPowerVector().x, -2.5f);
  EXPECT_EQ(wind.GetWindPowerVector().y, 0.0f);
}

}  // namespace
}  // namespace quillmoor::level
