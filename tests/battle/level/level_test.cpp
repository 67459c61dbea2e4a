/*
 * Checks the small rule-bearing pieces of a battle level on plain objects, without a scene or
 * frames. Upgrade tables are asked for values by level and must refuse bad tables and levels with
 * exact messages. The event hubs are driven through their sending side while listeners record what
 * arrives, which fixes the order of calls, the lifetime of subscriptions and the handling of
 * exceptions. Anchor depths and the wind vector are checked directly, without making a container
 * active or starting a turn.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/level/anchors.h"
#include "battle/level/competition_level_flow_events.h"
#include "battle/level/level_flow_events.h"
#include "battle/level/upgrade_data.h"
#include "battle/level/wind_power_calculator.h"
#include "engine/core/type_enum.h"

namespace quillmoor::level {
namespace {

// Levels between two entries take the lower one: level 6 gets the 4 stored at 3, since 7 is still
// out of reach. Above the last entry that value stays in force, so level 10 gets 9.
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

// Takes the map by value and moves it on, so the tests can write a table as a braced list.
ValueByLevel<int> Table(std::map<int, int> values) { return ValueByLevel<int>(std::move(values)); }

TEST(ValueByLevelTest, RefusesBadTablesAndLevelsWithTheirMessages) {
  // Turns the outcome into text so that each refusal fits on one line. An exception of another
  // type is not caught here and fails the test.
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
  // The table has an entry for the requested level 2 and is refused all the same, because without
  // an entry for level 1 some levels would have no value.
  EXPECT_EQ(message(Table({{2, 1}}), {"gun", 2, 5, 1}), "Upgrade dictionary must contain min level = 1 (id: gun).");
  EXPECT_EQ(message(Table({{1, 1}}), {"gun", 6, 5, 1}), "Incorrect level (level: 6, maxLevel: 5, id: gun).");
  EXPECT_EQ(message(Table({{1, 1}}), {"gun", 0, 5, 1}), "Incorrect level (level: 0, maxLevel: 5, id: gun).");
  // Level 2 has an entry too, but it lies above the maximum of 1. The limit comes from the upgrade
  // data and not from the table's last key.
  EXPECT_EQ(message(Table({{1, 1}, {2, 3}}), {"gun", 2, 1, 1}), "Incorrect level (level: 2, maxLevel: 1, id: gun).");
}

// A table is kept instead of copied only when the copy would hold the same bits.
TEST(ValueByLevelTest, HoldsOnlyTheSameEntriesBitForBit) {
  // NaN is unequal even to itself, so a comparison with == would report a table as different from
  // its own copy. It would also take -0 for +0. Comparing bits settles both cases.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const ValueByLevel<float> table({{1, 2.0f}, {3, 0.0f}, {5, nan}});
  struct Case {
    std::map<int, float> given;
    bool held;
    const char* what;
  };
  const Case cases[] = {
      {{{1, 2.0f}, {3, 0.0f}, {5, nan}}, true, "the same entries, NaN by its bits"},
      {{{1, 2.0f}, {3, -0.0f}, {5, nan}}, false, "-0 is not +0"},
      {{{1, 2.0f}, {3, 0.0f}, {5, -nan}}, false, "another NaN"},
      {{{1, 2.0f}, {4, 0.0f}, {5, nan}}, false, "another level"},
      {{{1, 2.5f}, {3, 0.0f}, {5, nan}}, false, "another value"},
      {{{1, 2.0f}, {3, 0.0f}}, false, "fewer entries"},
      {{{1, 2.0f}, {3, 0.0f}, {5, nan}, {7, 1.0f}}, false, "more entries"},
      {{}, false, "none"},
  };
  for (const auto& [given, held, what] : cases) EXPECT_EQ(table.Holds(given), held) << what;
  // Two empty tables count as equal, although looking up a value in an empty one is an error.
  EXPECT_TRUE(ValueByLevel<float>().Holds({}));
  EXPECT_TRUE(Table({{1, 4}, {2, 6}}).Holds({{1, 4}, {2, 6}}));
  EXPECT_FALSE(Table({{1, 4}, {2, 6}}).Holds({{1, 4}, {2, 7}}));
}

// Works on the object directly and so needs no Initialize; the static queries do need an active
// container.
TEST(AnchorsContainerTest, GivesRegisteredDepthsAndRefusesOthers) {
  AnchorsContainer anchors;
  anchors.Register(AnchorType::Vehicle, -3.0f);
  EXPECT_EQ(anchors.GetPositionZ(AnchorType::Vehicle), -3.0f);
  // Replaces the depth alone and hands x and y through unchanged.
  auto moved = anchors.SetGlobalPositionZ(AnchorType::Vehicle, engine::Vector2{1.0f, 2.0f});
  EXPECT_EQ(moved.x, 1.0f);
  EXPECT_EQ(moved.y, 2.0f);
  EXPECT_EQ(moved.z, -3.0f);
  EXPECT_THROW(anchors.GetPositionZ(AnchorType::Background), AnchorsNotSetUpException);
}

// Every sending operation raises its own event with its arguments, once.
TEST(LevelFlowEventsTest, EachSenderRaisesItsOneEvent) {
  LevelFlowEvents events;
  std::vector<std::string> seen;
  events.SubscribeOnLevelStarted([&] { seen.push_back("started"); });
  events.SubscribeOnVehiclesSpawned([&](const VehicleEntities& list) { seen.push_back("spawned " + std::to_string(list.size())); });
  events.SubscribeOnActingEntityChanged([&](TeamType team, vehicles::VehicleEntity* entity) {
    seen.push_back("acting " + engine::EnumToString(team) + (entity == nullptr ? " none" : " some"));
  });
  events.SubscribeOnPlayerActionCompleted([&] { seen.push_back("action completed"); });
  events.SubscribeOnShotStarted([&](const ShotDataPtr&) { seen.push_back("shot"); });
  events.SubscribeOnShootCompleted([&] { seen.push_back("shoot completed"); });
  events.SubscribeOnSwitchPlayerState([&] { seen.push_back("switch"); });
  events.SubscribeOnLevelFinished([&](LevelResultType result) { seen.push_back("finished " + engine::EnumToString(result)); });
  events.StartLevel();
  // Two empty entries are enough, as the listener reads nothing but the size of the list.
  events.SpawnVehicles(VehicleEntities(2));
  // A null entity is passed through to the listener, which therefore has to check for it. The hub
  // does not filter repeats either, so the same call made twice is heard twice.
  events.SendActingEntityChanged(TeamType::Left, nullptr);
  events.SendActingEntityChanged(TeamType::Left, nullptr);  // raised again for the same vehicle
  events.CompletePlayerAction();
  events.StartShot(nullptr);
  events.CompleteShot();
  events.SwitchPlayerState();
  events.FinishLevel(LevelResultType::Draw);
  EXPECT_EQ(seen, (std::vector<std::string>{"started", "spawned 2", "acting Left none", "acting Left none",
                                            "action completed", "shot", "shoot completed", "switch",
                                            "finished Draw"}));
}

// Listeners may subscribe and unsubscribe while an event is being raised. Such changes count from
// the next raise on, so the running one neither skips a listener nor reaches a new one.
TEST(LevelFlowEventsTest, ARaiseRunsOnTheListAsItWasWhenItBegan) {
  LevelFlowEvents events;
  std::vector<std::string> calls;
  int self = 0;
  int later = 0;
  // The id exists only after the call returns. The lambda captures the variable by reference and
  // so reads the real id when the event is raised.
  self = events.SubscribeOnShootCompleted([&] {
    calls.push_back("self");
    events.UnsubscribeOnShootCompleted(self);  // still called in this raise, not in the next
    events.SubscribeOnShootCompleted([&] { calls.push_back("added"); });
  });
  later = events.SubscribeOnShootCompleted([&] { calls.push_back("later"); });
  events.CompleteShot();
  // "added" was subscribed during this raise and is absent; "later" still ran although the entry
  // before it had been removed.
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "later"}));
  calls.clear();
  events.CompleteShot();
  // The new listener stands at the end of the list, and "self" is gone.
  EXPECT_EQ(calls, (std::vector<std::string>{"later", "added"}));
  events.UnsubscribeOnShootCompleted(later);
  events.UnsubscribeOnShootCompleted(later);  // gone already: nothing happens
  // An id that was never given out is ignored, so callers may unsubscribe without checking first.
  events.UnsubscribeOnShootCompleted(12345);
  LevelFlowEvents quiet;
  EXPECT_NO_THROW(quiet.CompleteShot());  // no listeners, no effect
}

// Entries are identified by the returned id and not by the function, so the same callable can be
// listed twice. Two calls come from the first raise, then one more from each later raise, giving
// 2, 3 and 4.
TEST(LevelFlowEventsTest, TwoEqualSubscriptionsAreTwoEntriesAndRemovingOneLeavesTheOther) {
  LevelFlowEvents events;
  int calls = 0;
  auto count = [&](LevelResultType) { ++calls; };
  const int first = events.SubscribeOnLevelFinished(count);
  events.SubscribeOnLevelFinished(count);
  events.FinishLevel(LevelResultType::Success);
  EXPECT_EQ(calls, 2);
  events.UnsubscribeOnLevelFinished(first);
  events.FinishLevel(LevelResultType::Success);
  EXPECT_EQ(calls, 3);
  // Sent twice, heard twice: the hub keeps nothing back.
  events.FinishLevel(LevelResultType::Fail);
  EXPECT_EQ(calls, 4);
}

// The hub does not catch exceptions. Listeners before the failing one have run, those after it are
// skipped, and the sender has to deal with the error.
TEST(LevelFlowEventsTest, AThrowingListenerEndsTheRaiseAndReachesTheSender) {
  LevelFlowEvents events;
  std::vector<int> calls;
  events.SubscribeOnSwitchPlayerState([&] { calls.push_back(1); });
  events.SubscribeOnSwitchPlayerState([&] { throw std::runtime_error("listener failed"); });
  events.SubscribeOnSwitchPlayerState([&] { calls.push_back(3); });
  EXPECT_THROW(events.SwitchPlayerState(), std::runtime_error);
  EXPECT_EQ(calls, std::vector<int>{1});
}

// Subscribing through one interface and sending through another must meet in the same listener
// list. The first raise has one listener and records Exit; the second has two and records Success
// twice, which makes three results.
TEST(LevelFlowEventsTest, TheBaseViewIsTheSameHub) {
  LevelFlowEvents events;
  IBaseLevelEvents& base = events;
  ILevelFlowEvents& sender = events;
  std::vector<LevelResultType> results;
  base.SubscribeOnLevelFinished([&](LevelResultType result) { results.push_back(result); });
  sender.FinishLevel(LevelResultType::Exit);
  events.SubscribeOnLevelFinished([&](LevelResultType result) { results.push_back(result); });
  base.FinishLevel(LevelResultType::Success);
  EXPECT_EQ(results, (std::vector<LevelResultType>{LevelResultType::Exit, LevelResultType::Success,
                                                   LevelResultType::Success}));
}

// The external view offers the subscriptions and the internal one the sending, both on one object,
// so a length sent through one arrives at listeners of the other.
TEST(CompetitionLevelFlowEventsTest, TimerEventsCarryTheLengthInSeconds) {
  CompetitionLevelFlowEvents events;
  IExternalCompetitionLevelFlowEvents& view = events;
  std::vector<int> started;
  int stopped = 0;
  view.SubscribeOnTurnTimerStarted([&](int seconds) { started.push_back(seconds); });
  view.SubscribeOnTurnTimerStopped([&] { ++stopped; });
  IInternalCompetitionLevelFlowEvents& sender = events;
  sender.SendTurnTimerStarted(15);
  sender.SendTurnTimerStopped();
  EXPECT_EQ(started, std::vector<int>{15});
  EXPECT_EQ(stopped, 1);
}

// Sets the wind by hand, without a hub or a roll. The strength 3 is given together with a disabled
// wind and must not show in the vector.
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
