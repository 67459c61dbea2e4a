/*
 * Checks how tournament JSON becomes a TournamentSettingsContainer and what its accessors return
 * or throw. The tests load their text through Read or through the range helper, then inspect the
 * container or expect an error with a given message. Failures come at two moments: an absent
 * member fails only when its accessor is called, while a value outside its range, or a strategy
 * that cannot move time forward, fails the load itself. One test reads the built-in
 * Economic/Tournament.json and asks more of it than loading does; the rest use short inline texts.
 */
#include <gtest/gtest.h>

#include "settings/settings_content.h"
#include "settings/tournament/tournament_settings_container.h"

namespace quillmoor::settings {
namespace {

using testing::ExpectSettingsError;

// Errors from DeserializeSettings pass through unchanged, which lets the load-time test wrap a
// call to Read in ExpectSettingsError. Keep the returned pointer in a local while using presets
// taken from it.
std::shared_ptr<TournamentSettingsContainer> Read(const std::string& text) {
  return DeserializeSettings<TournamentSettingsContainer>(text);
}

TEST(TournamentSettingsTest, BuiltInTextLoads) {
  const auto container = Read(testing::ReadSettingsContent("Economic/Tournament.json"));
  // A fatal assertion, since the lines below dereference the pointer.
  ASSERT_NE(nullptr, container);
  EXPECT_EQ("tournament_settings : 1", container->Version());
  EXPECT_EQ(30, container->TotalPlayers());
  EXPECT_EQ(10, container->PlayedBattlesToUnlock());
  EXPECT_FLOAT_EQ(72.0f, container->DurationHours());
  EXPECT_FLOAT_EQ(1.0f, container->RefreshHours());
  // These three are only bounded, so they can be tuned in the file freely; the values above are
  // pinned and must change together with it.
  EXPECT_GT(container->AdRewardPoints(), 0);
  EXPECT_GT(container->MaxAdRewardsCount(), 0);
  EXPECT_GT(container->AdRewardsCooldownHours(), 0);

  // Every strategy reads the members its interval types use.
  for (int s = 0; s < static_cast<int>(container->StrategyPresets().size()); ++s) {
    // Goes through GetStrategyPreset and not the list, so that every valid index also passes the
    // accessor's bounds check.
    const StrategyPreset& strategy = container->GetStrategyPreset(s);
    // Repeat throws when unset, so this asks only that the member is present; either value will
    // do.
    EXPECT_NO_THROW(strategy.Repeat());
    for (const IntervalPreset& interval : strategy.Intervals()) {
      // Loading accepts an interval with no WaitHours, so this read is what proves that the
      // built-in ones have it.
      EXPECT_GT(interval.WaitHours(), 0.0f);
      EXPECT_LE(interval.MinPoints(), interval.MaxPoints());
      // LoopsCount throws when absent, so it is read only for the interval type that uses it.
      if (interval.IntervalType() == IntervalType::Loop) {
        // Stricter than loading, which accepts a count of 0 as long as another interval of the
        // strategy takes a step.
        EXPECT_GT(interval.LoopsCount(), 0);
      }
      if (interval.IntervalType() == IntervalType::TimedLoop) {
        EXPECT_GT(interval.LoopStopHours(), 0.0f);
      }
    }
  }
  // The loop above would pass on an empty strategy list, but GetStrategyPreset(0) throws on one.
  EXPECT_EQ(IntervalType::EndlessLoop, container->GetStrategyPreset(0).Intervals()[0].IntervalType());

  // The argument is a place, counted from 1, and not a position in the list.
  const RewardPreset& first = container->GetRewardPreset(1);
  EXPECT_EQ("hard_currency", first.ContentItemId());
  EXPECT_EQ(100, first.RewardCount());
  for (const RewardPreset& reward : container->RewardPresets()) EXPECT_GT(reward.RewardCount(), 0);
}

TEST(TournamentSettingsTest, StrategyIndexOutOfRange) {
  // Three strategies make 0 to 2 the valid indexes. Only the last one repeats, so a true Repeat
  // proves that index 2 picked it.
  const auto container = Read(R"({"Strategies": [
    {"Repeat": false, "Intervals": []},
    {"Repeat": false, "Intervals": []},
    {"Repeat": true, "Intervals": [{"IntervalType": 1, "WaitHours": 2}]}]})");
  EXPECT_TRUE(container->GetStrategyPreset(2).Repeat());
  EXPECT_EQ(IntervalType::Once, container->GetStrategyPreset(2).Intervals()[0].IntervalType());
  ExpectSettingsError([&] { container->GetStrategyPreset(3); }, "Index 3 was out of range");
  // The message has to show -1 itself, so the index must keep its sign up to the point where it is
  // reported.
  ExpectSettingsError([&] { container->GetStrategyPreset(-1); }, "Index -1 was out of range");
}

TEST(TournamentSettingsTest, RewardPresetLookup) {
  // Place 2 occurs twice, which loading accepts; the lookup returns the first match in list order,
  // "second" and not "later".
  const auto container = Read(R"({"Rewards": [
    {"Place": 1, "ContentItemId": "first", "RewardCount": 1},
    {"Place": 2, "ContentItemId": "second", "RewardCount": 2},
    {"Place": 2, "ContentItemId": "later", "RewardCount": 3},
    {"Place": 3, "ContentItemId": "third", "RewardCount": 4}]})");
  EXPECT_EQ("second", container->GetRewardPreset(2).ContentItemId());
  // There are four presets, so a lookup by position would find "third" here; a lookup by place has
  // to fail.
  ExpectSettingsError([&] { container->GetRewardPreset(4); }, "Rewards doesn't contain reward for 4 place");

  // An earlier preset without a place fails before a later match is reached.
  const auto broken = Read(R"({"Rewards": [{"ContentItemId": "x"}, {"Place": 1}]})");
  ExpectSettingsError([&] { broken->GetRewardPreset(1); }, "Member 'PlaceJson' was not set for RewardPreset");
}

TEST(TournamentSettingsTest, MissingMembersFailWhenRead) {
  const auto container = Read(R"({"TotalPlayers": 10})");
  ASSERT_NE(nullptr, container);
  EXPECT_EQ(10, container->TotalPlayers());
  ExpectSettingsError([&] { container->RefreshHours(); },
                      "Member 'RefreshHoursJson' was not set for TournamentSettingsContainer");
  // Asked a second time to show that a failed read is not remembered as some default value.
  ExpectSettingsError([&] { container->RefreshHours(); },
                      "Member 'RefreshHoursJson' was not set for TournamentSettingsContainer");
  // An absent list is reported as an unset member and not as index 0 out of range.
  ExpectSettingsError([&] { container->GetStrategyPreset(0); },
                      "Member 'StrategyPresetsJson' was not set for TournamentSettingsContainer");
  ExpectSettingsError([&] { container->GetRewardPreset(1); },
                      "Member 'RewardPresetsJson' was not set for TournamentSettingsContainer");

  // This text has no Repeat, MinPoints or MaxPoints and still loads, so the load checks do not
  // demand them.
  const auto strategies = Read(R"({"Strategies": [{"Intervals": [{"IntervalType": "Once", "WaitHours": 1}]}]})");
  const IntervalPreset& once = strategies->GetStrategyPreset(0).Intervals()[0];
  // A Once interval needs no loop count; nothing reads it.
  EXPECT_EQ(IntervalType::Once, once.IntervalType());
  ExpectSettingsError([&] { once.LoopsCount(); }, "Member 'LoopsCountJson' was not set for IntervalPreset");
  ExpectSettingsError([&] { once.MinPoints(); }, "Member 'MinPointsJson' was not set for IntervalPreset");
  ExpectSettingsError([&] { strategies->GetStrategyPreset(0).Repeat(); },
                      "Member 'RepeatJson' was not set for StrategyPreset");
}

TEST(TournamentSettingsTest, StrategiesThatNeverAdvanceAreRefusedAtLoad) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Indexes in the messages count from 0: the second case has a harmless strategy 0 before the bad
  // strategy 1. In the last case both waits are positive, yet a LoopsCount of 0 and a
  // LoopStopHours of 0 let neither loop take a step.
  const Case cases[] = {
      {R"({"Strategies": [{"Repeat": false, "Intervals": [
          {"IntervalType": "Once", "WaitHours": 1}, {"IntervalType": "EndlessLoop", "WaitHours": 0}]}]})",
       "Tournament strategy 0 interval 1 has WaitHours 0; the wait must be positive"},
      {R"({"Strategies": [{"Intervals": []}, {"Repeat": false, "Intervals": [
          {"IntervalType": "TimedLoop", "WaitHours": -2, "LoopStopHours": 5}]}]})",
       "Tournament strategy 1 interval 0 has WaitHours -2; the wait must be positive"},
      {R"({"Strategies": [{"Repeat": true, "Intervals": []}]})",
       "Tournament strategy 0 repeats without any interval that moves time forward"},
      {R"({"Strategies": [{"Repeat": true, "Intervals": [
          {"IntervalType": "Loop", "WaitHours": 1, "LoopsCount": 0},
          {"IntervalType": "TimedLoop", "WaitHours": 1, "LoopStopHours": 0}]}]})",
       "Tournament strategy 0 repeats without any interval that moves time forward"},
  };
  for (const Case& c : cases) {
    ExpectSettingsError([&] { Read(c.text); }, c.message);
  }

  // Strategies that end load: a positive wait, an unset one (it fails when walked), and a
  // repeating strategy with one interval that takes a step.
  const auto fine = Read(R"({"Strategies": [
    {"Repeat": false, "Intervals": [{"IntervalType": "EndlessLoop", "WaitHours": 0.25}]},
    {"Repeat": true, "Intervals": [{"IntervalType": "Loop"}]},
    {"Repeat": true, "Intervals": [{"IntervalType": "Loop", "WaitHours": 1, "LoopsCount": 0},
                                   {"IntervalType": "Once", "WaitHours": 1}]}]})");
  // Unset differs from 0: the second strategy's Loop has no count or wait and is not refused for
  // it.
  EXPECT_EQ(3u, fine->StrategyPresets().size());
}

// A value outside its meaningful range fails the whole text with its path and the allowed range.
TEST(TournamentSettingsTest, OutOfRangeValuesFailWithThePathAndTheRange) {
  using C = TournamentSettingsContainer;
  // Limits are inclusive and may come from another value: MinPoints 5 with MaxPoints 5 passes,
  // while 40 with 35 fails against 35.
  testing::ExpectRangeFailures({
      testing::RangeCase<C>(R"({"TotalPlayers": 0})", "Settings value at 'TotalPlayers' is 0, allowed 1 or more."),
      testing::RangeCase<C>(R"({"DurationHours": -1.5})",
                            "Settings value at 'DurationHours' is -1.5, allowed 0 or more."),
      testing::RangeCase<C>(R"({"MaxAdRewardsCount": -1})",
                            "Settings value at 'MaxAdRewardsCount' is -1, allowed 0 or more."),
      testing::RangeCase<C>(R"({"Strategies": [{"Intervals": [{"WaitHours": 1}, {"LoopStopHours": -0.5}]}]})",
                            "Settings value at 'Strategies[0].Intervals[1].LoopStopHours' is -0.5, allowed 0 or more."),
      testing::RangeCase<C>(R"({"Strategies": [{"Intervals": [{"MinPoints": -5, "MaxPoints": 5}]}]})",
                            "Settings value at 'Strategies[0].Intervals[0].MinPoints' is -5, allowed 0 or more."),
      testing::RangeCase<C>(R"({"Rewards": [{"Place": 0, "RewardCount": 1}]})",
                            "Settings value at 'Rewards[0].Place' is 0, allowed 1 or more."),
      testing::RangeCase<C>(R"({"Rewards": [{"Place": 1, "RewardCount": -100}]})",
                            "Settings value at 'Rewards[0].RewardCount' is -100, allowed 0 or more."),
      testing::RangeCase<C>(R"({"Strategies": [{"Intervals": [{"MinPoints": 5, "MaxPoints": 5},
                                                                {"MinPoints": 40, "MaxPoints": 35}]}]})",
                            "Settings value at 'Strategies[0].Intervals[1].MinPoints' is 40, allowed 35 or less (the "
                            "value at 'Strategies[0].Intervals[1].MaxPoints')."),
  });
}

}  // namespace
}  // namespace quillmoor::settings
