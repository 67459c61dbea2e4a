/*
 * Checks the battle statistics kept overall, per level type and per tank, together with the two
 * change events and the reward that comes back at daily reset times. One call,
 * IncrementBattleStatistics, feeds all three sets of counts, and the getters, the events and the
 * raw saved keys are compared against it. A manual clock replaces the system date source, so
 * victory dates and reset times are exact. The tests also fix the finer rules, such as which
 * results count as completed and what happens to a damaged tank record.
 */
#include "settings/saved/statistics/battle_statistic_prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "engine/storage/preferences_store.h"
#include "framework/logging/custom_debug.h"
#include "framework/prefs/custom_player_prefs.h"
#include "support/log_capture.h"

namespace quillmoor::settings {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using framework::CustomPlayerPrefs;

class BattleStatisticPrefsTest : public ::testing::Test {
 protected:
  // Store and clock are both installed globally, so TearDown has to put both back. Leaving the
  // manual clock in place would freeze the time for later tests in the same program.
  void SetUp() override {
    CustomPlayerPrefs::SetStore(&store_);
    clock_ = std::make_shared<engine::ManualDateSource>(DateTime(2024, 3, 10, 10, 0, 0, DateTimeKind::Utc));
    engine::SetDateSource(clock_);
  }
  void TearDown() override {
    engine::SetDateSource(nullptr);
    CustomPlayerPrefs::SetStore(nullptr);
  }

  engine::PreferencesStore store_;
  std::shared_ptr<engine::ManualDateSource> clock_;
  BattleStatisticPrefs prefs_;
};

TEST_F(BattleStatisticPrefsTest, KeysOfEveryLevelType) {
  struct Case {
    std::string_view root;
    LevelType type;
    const char* key;
  };
  const std::vector<Case> cases = {
      {PlayerPrefsKeys::BattleStatisticTotalBattlesCount, LevelType::Campaign,
       "quillmoor_2_battle_statistic_total_battles_count_Campaign"},
      {PlayerPrefsKeys::BattleStatisticCompletedBattlesCount, LevelType::RandomInsanity,
       "quillmoor_2_battle_statistic_completed_battles_count_RandomInsanity"},
      {PlayerPrefsKeys::BattleStatisticTotalBattlesWon, LevelType::VersusFriend,
       "quillmoor_2_battle_statistic_total_battles_won_VersusFriend"},
      {PlayerPrefsKeys::BattleStatisticWinStreak, LevelType::Common, "quillmoor_2_battle_statistic_win_streak_Common"},
      {PlayerPrefsKeys::BattleStatisticLoseStreak, LevelType::Competition,
       "quillmoor_2_battle_statistic_lose_streak_Competition"},
      {PlayerPrefsKeys::BattleStatisticLoseStreak, LevelType::Tutorial,
       "quillmoor_2_battle_statistic_lose_streak_Tutorial"},
  };
  for (const auto& c : cases) {
    // The final key is the prefixed root, an underscore and the name of the level type. Since the
    // enum name is part of the key, renaming a level type would cut players off from their saved
    // counts.
    EXPECT_EQ(BattleStatisticPrefs::GetLevelTypeKey(PlayerPrefsHelper::GetFinalKey(c.root), c.type), c.key);
  }
  // The component reads the same keys.
  store_.SetInt("quillmoor_2_battle_statistic_total_battles_count_Campaign", 4);
  store_.SetInt("quillmoor_2_battle_statistic_total_battles_won_Campaign", 1);
  store_.SetInt("quillmoor_2_battle_statistic_win_streak_Campaign", 1);
  store_.SetInt("quillmoor_2_battle_statistic_lose_streak_Competition", 3);
  EXPECT_EQ(prefs_.GetTotalBattlesCountByLevelType(LevelType::Campaign), 4);
  // One win in four battles is 1 / 4 = 0.25.
  EXPECT_FLOAT_EQ(prefs_.GetLevelStatistics(LevelType::Campaign).WinRate(), 0.25f);
  EXPECT_EQ(prefs_.GetWinStreakByLevelType(LevelType::Campaign), 1);
  EXPECT_EQ(prefs_.GetLoseStreakByLevelType(LevelType::Competition), 3);
}

TEST_F(BattleStatisticPrefsTest, FreshStore) {
  // The battle number is the one about to be played, so it is 1 with nothing recorded.
  EXPECT_EQ(prefs_.CurrentBattleNumber(), 1);
  // With no battles the win rate is 0 and not the result of dividing by zero.
  EXPECT_EQ(prefs_.WinRate(), 0.0f);
  const auto common = prefs_.GetLevelStatistics(LevelType::Common);
  EXPECT_EQ(common.WinRate(), 0.0f);
  EXPECT_EQ(common.WinStreak(), 0);
  EXPECT_EQ(common.LoseStreak(), 0);
  EXPECT_EQ(prefs_.GetTankBattlesCount("t1"), 0);
}

// The events carry the count for the level type as it was before this battle, 0 here, while the
// getters already return 1 once the call is over. A listener that wants the new total has to add
// one.
TEST_F(BattleStatisticPrefsTest, FirstWinRaisesEventsWithCountsBeforeTheBattle) {
  std::vector<std::tuple<LevelType, LevelResultType, int>> completed;
  std::vector<std::tuple<LevelType, int>> total;
  prefs_.SubscribeOnCompletedBattlesCountChanged(
      [&](LevelType type, LevelResultType result, int n) { completed.emplace_back(type, result, n); });
  prefs_.SubscribeOnTotalBattlesCountChanged([&](LevelType type, int n) { total.emplace_back(type, n); });

  prefs_.IncrementBattleStatistics("t1", LevelResultType::Success, LevelType::Campaign);

  EXPECT_EQ(
      completed,
      (std::vector<std::tuple<LevelType, LevelResultType, int>>{{LevelType::Campaign, LevelResultType::Success, 0}}));
  EXPECT_EQ(total, (std::vector<std::tuple<LevelType, int>>{{LevelType::Campaign, 0}}));
  EXPECT_EQ(prefs_.TotalBattlesCount(), 1);
  EXPECT_EQ(prefs_.CompletedBattlesCount(), 1);
  EXPECT_EQ(prefs_.TotalBattlesWon(), 1);
  EXPECT_EQ(prefs_.WinStreak(), 1);
  EXPECT_EQ(prefs_.GetTotalBattlesWonByLevelType(LevelType::Campaign), 1);
  EXPECT_EQ(prefs_.GetCompletedBattlesCountByLevelType(LevelType::Campaign), 1);
  EXPECT_EQ(prefs_.GetTotalBattlesCountByLevelType(LevelType::Common), 0);

  const auto tanks =
      CustomPlayerPrefs::GetObjectValue<BattleStatisticPrefs::TanksData>("quillmoor_2_battle_statistic_by_tank");
  ASSERT_TRUE(tanks.contains("t1"));
  // The tank record keeps its own wins and battles, and the win also stamps the clock's time. The
  // exact JSON below is the saved format, with the date as UTC text.
  EXPECT_EQ(tanks.at("t1").Wins(), 1);
  EXPECT_EQ(tanks.at("t1").BattlesCount(), 1);
  EXPECT_EQ(tanks.at("t1").LastVictoryDate(), DateTime(2024, 3, 10, 10, 0, 0));
  EXPECT_EQ(store_.GetString("quillmoor_2_battle_statistic_by_tank"),
            R"({"t1":{"Wins":1,"BattlesCount":1,"LastVictoryDate":"2024-03-10T10:00:00Z"}})");
}

TEST_F(BattleStatisticPrefsTest, ExitCountsAsPlayedButNotCompletedAndDrawIsNotAWin) {
  int completedEvents = 0;
  int totalEvents = 0;
  prefs_.SubscribeOnCompletedBattlesCountChanged([&](LevelType, LevelResultType, int) { ++completedEvents; });
  const int token = prefs_.SubscribeOnTotalBattlesCountChanged([&](LevelType, int) { ++totalEvents; });

  prefs_.IncrementBattleStatistics("t1", LevelResultType::Success, LevelType::Common);
  // An exit raises the total event but not the completed one. It still ends the win streak and
  // starts a lose streak, so leaving a battle costs as much as losing it.
  prefs_.IncrementBattleStatistics("t1", LevelResultType::Exit, LevelType::Common);
  EXPECT_EQ(completedEvents, 1);
  EXPECT_EQ(totalEvents, 2);
  EXPECT_EQ(prefs_.TotalBattlesCount(), 2);
  EXPECT_EQ(prefs_.CompletedBattlesCount(), 1);
  EXPECT_EQ(prefs_.WinStreak(), 0);
  EXPECT_EQ(prefs_.LoseStreak(), 1);

  prefs_.UnsubscribeOnTotalBattlesCountChanged(token);
  // The token removes just that one listener, so totalEvents stays at 2 while the draw is still
  // recorded.
  prefs_.IncrementBattleStatistics("t1", LevelResultType::Draw, LevelType::Common);
  EXPECT_EQ(totalEvents, 2);
  EXPECT_EQ(prefs_.LoseStreak(), 2);
  EXPECT_EQ(prefs_.GetLoseStreakByLevelType(LevelType::Common), 2);
  // One win over three battles: the exit and the draw are both in the divisor.
  EXPECT_FLOAT_EQ(prefs_.WinRate(), 1.0f / 3.0f);
  EXPECT_EQ(prefs_.GetTankBattlesCount("t1"), 3);
}

// The next reset is the first listed time of day after the last victory, on the same day if one is
// left, otherwise the first one on the next day.
TEST_F(BattleStatisticPrefsTest, MultipliedRewardComesBackAtTheNextResetTime) {
  const std::vector<TimeSpan> resets = {TimeSpan(6, 0, 0), TimeSpan(18, 0, 0)};
  EXPECT_TRUE(prefs_.IsMultipliedRewardReady("t1", resets));  // no record

  prefs_.IncrementBattleStatistics("t1", LevelResultType::Success, LevelType::Common);  // won at 10:00
  clock_->SetUtcNow(DateTime(2024, 3, 10, 18, 0, 0, DateTimeKind::Utc));
  // For a win at 10:00 the next reset is 18:00. At exactly 18:00:00 the reward is not ready; one
  // second later it is.
  EXPECT_FALSE(prefs_.IsMultipliedRewardReady("t1", resets));  // strictly later only
  clock_->SetUtcNow(DateTime(2024, 3, 10, 18, 0, 1, DateTimeKind::Utc));
  EXPECT_TRUE(prefs_.IsMultipliedRewardReady("t1", resets));

  clock_->SetUtcNow(DateTime(2024, 3, 10, 19, 0, 0, DateTimeKind::Utc));
  prefs_.IncrementBattleStatistics("t1", LevelResultType::Success, LevelType::Common);  // won at 19:00
  // After a win at 19:00 both resets of that day have passed, so the wait runs to 06:00 on the
  // 11th: 05:59 is too early, 06:00:01 is enough.
  clock_->SetUtcNow(DateTime(2024, 3, 11, 5, 59, 0, DateTimeKind::Utc));
  EXPECT_FALSE(prefs_.IsMultipliedRewardReady("t1", resets));
  clock_->SetUtcNow(DateTime(2024, 3, 11, 6, 0, 1, DateTimeKind::Utc));
  EXPECT_TRUE(prefs_.IsMultipliedRewardReady("t1", resets));
  // With an empty list there is no next reset to find, so the call throws. This is checked on a
  // tank that has a victory date.
  EXPECT_THROW(prefs_.IsMultipliedRewardReady("t1", {}), std::invalid_argument);

  // Played but never won: the minimum date, so ready.
  prefs_.IncrementBattleStatistics("t2", LevelResultType::Fail, LevelType::Common);
  EXPECT_TRUE(prefs_.IsMultipliedRewardReady("t2", resets));
}

TEST_F(BattleStatisticPrefsTest, PartialTankRecordThrowsUntilReplacedByTheNextBattle) {
  // The record has Wins but no BattlesCount. Reading it reports the missing member by name instead
  // of taking it as zero.
  store_.SetString("quillmoor_2_battle_statistic_by_tank", R"({"t1":{"Wins":5}})");
  try {
    prefs_.GetTankBattlesCount("t1");
    FAIL() << "expected PlayerPrefsException";
  } catch (const PlayerPrefsException& error) {
    EXPECT_STREQ(error.what(), "TankBattleData's member BattlesCount is null");
  }
  // Recording a battle must not fail on the damaged record, or the tank could never be used again.
  // The count starts over at 1.
  prefs_.IncrementBattleStatistics("t1", LevelResultType::Fail, LevelType::Common);
  EXPECT_EQ(prefs_.GetTankBattlesCount("t1"), 1);
}

TEST_F(BattleStatisticPrefsTest, LogWritesOverallThenEveryLevelTypeButNone) {
  // The capture has to exist before Log is called, since it collects what is written while it is
  // alive.
  testing::LogCapture log;
  prefs_.IncrementBattleStatistics("t1", LevelResultType::Success, LevelType::Campaign);
  prefs_.Log();
  const auto lines = log.Lines();
  if (!framework::CustomDebug::Enable) {
    EXPECT_TRUE(lines.empty());  // the logging facade is silent in shipped builds
    return;
  }
  // One line for the overall figures plus one for each of six level types. An ASSERT is needed
  // because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0].text, "Common statistics\nWin rate - 1\nWin streak - 1\nLose streak - 0");
  EXPECT_EQ(lines[1].text, "Level 'Common' statistics\nWin rate - 0\nWin streak - 0\nLose streak - 0");
  EXPECT_EQ(lines[4].text, "Level 'Campaign' statistics\nWin rate - 1\nWin streak - 1\nLose streak - 0");
  EXPECT_NE(lines[6].text.find("VersusFriend"), std::string::npos);
}

}  // namespace
}  // namespace quillmoor::settings
