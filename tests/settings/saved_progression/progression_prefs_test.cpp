/*
 * Checks the saved progression: medals with their endless track, tournament points and
 * contestants, quests and the daily reward index. The tests seed or read raw keys in an in-memory
 * store and drive the prefs classes on top of it, so both the arithmetic and the saved format are
 * pinned. Much of the file is about limits, such as clamping at zero or a cap, sums that would
 * leave the int range, and input refused before anything is written. The Reset tests fix which
 * values belong to one season and which outlive it.
 */
#include <gtest/gtest.h>

#include "engine/storage/preferences_store.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/meta_records/progression_records.h"
#include "settings/saved/progression/progression_prefs.h"
#include "settings/saved/progression/quests_prefs.h"
#include "settings/saved/progression/tournament_prefs.h"

namespace quillmoor::settings {
namespace {

using framework::CustomPlayerPrefs;

constexpr const char* kMedals = "quillmoor_2_progression_medals_count";
constexpr const char* kEndlessMedals = "quillmoor_2_progression_endless_medals_count";
constexpr const char* kCounter = "quillmoor_2_progression_endless_counter";
constexpr const char* kEndlessCollected = "quillmoor_2_progression_endless_rewards_collected";

class SavedProgressionTest : public ::testing::Test {
 protected:
  // progression_ is constructed with the fixture, before this attaches the store, so it can't
  // depend on saved values at construction. That is what lets the tests seed raw keys and have the
  // next call see them.
  void SetUp() override { CustomPlayerPrefs::SetStore(&store_); }
  void TearDown() override { CustomPlayerPrefs::SetStore(nullptr); }

  engine::PreferencesStore store_;
  // Limits: 100 main medals, counter 10, 50 endless medals, 20 medals per endless reward.
  ProgressionPrefs progression_{100, 10, 50, 20};
};

TEST_F(SavedProgressionTest, MedalsOverflowIntoTheEndlessTrack) {
  store_.SetInt(kMedals, 90);
  // 90 + 25 = 115, so the main track stops at 100 and the remaining 15 go to the endless track. 15
  // / 20 is still 0 endless levels. The last-added figure takes the full 25, not just the 10 that
  // fitted.
  EXPECT_EQ(progression_.AddMedals(25, true), 100);
  EXPECT_EQ(progression_.MedalsCount(), 100);
  EXPECT_EQ(progression_.EndlessMedalsCount(), 15);
  EXPECT_EQ(progression_.EndlessLevelCounter(), 0);
  EXPECT_EQ(progression_.LastAddedPointsCount(), 25);

  // With 2 endless rewards collected, 45 endless medals give (45 + 2 x 20) / 20 = 4.
  store_.SetInt(kEndlessCollected, 2);
  // The main track is already full, so all 30 medals spill over: 15 + 30 = 45. Passing false
  // leaves the last-added figure at 25.
  EXPECT_EQ(progression_.AddMedals(30, false), 100);
  EXPECT_EQ(progression_.EndlessMedalsCount(), 45);
  EXPECT_EQ(progression_.EndlessLevelCounter(), 4);
  EXPECT_EQ(progression_.LastAddedPointsCount(), 25);

  // Endless medals and the counter stay within their caps.
  store_.SetInt(kEndlessCollected, 20);
  // 45 + 1000 is cut to 50, and (50 + 20 x 20) / 20 = 22 is cut to 10.
  progression_.AddMedals(1000, false);
  EXPECT_EQ(progression_.EndlessMedalsCount(), 50);
  EXPECT_EQ(progression_.EndlessLevelCounter(), 10);

  // Zero is accepted, unlike a negative count, and changes nothing.
  EXPECT_EQ(progression_.AddMedals(0, true), 100);
  EXPECT_EQ(progression_.LastAddedPointsCount(), 25);
  progression_.ResetLastAddedPointsCount();
  EXPECT_EQ(progression_.LastAddedPointsCount(), 0);
}

TEST_F(SavedProgressionTest, MedalSumsNeverOverflow) {
  // With one medal per endless reward the counter equals the endless medals, so the counter
  // reaches the int limit as well.
  ProgressionPrefs wide(2147483647, 2147483647, 2147483647, 1);
  store_.SetInt(kMedals, 2147483000);
  // 2147483000 + 2147483647 = 4294966647 doesn't fit an int. Less the cap of 2147483647 it leaves
  // 2147483000 for the endless track, so the sum needs a wider type.
  EXPECT_EQ(wide.AddMedals(2147483647, true), 2147483647);
  EXPECT_EQ(wide.EndlessMedalsCount(), 2147483000);
  EXPECT_EQ(wide.LastAddedPointsCount(), 2147483647);
  // Now the endless medals and the running last-added figure would both pass the int limit; each
  // stops at it instead of turning negative.
  EXPECT_EQ(wide.AddMedals(2147483647, true), 2147483647);
  EXPECT_EQ(wide.EndlessMedalsCount(), 2147483647);
  EXPECT_EQ(wide.EndlessLevelCounter(), 2147483647);
  EXPECT_EQ(wide.LastAddedPointsCount(), 2147483647);
}

TEST_F(SavedProgressionTest, NegativeMedalsAndDoubleCollectionAreRefusedBeforeSaving) {
  store_.SetInt(kMedals, 40);
  try {
    progression_.AddMedals(-5, true);
    FAIL();
  } catch (const settings::ProgressionException& error) {
    EXPECT_STREQ(error.what(), "Can't add negative medals. Value: -5");
  }
  // The refusal comes before any write, so the count and the last-added figure are as they were.
  EXPECT_EQ(progression_.MedalsCount(), 40);
  EXPECT_EQ(progression_.LastAddedPointsCount(), 0);

  progression_.CollectReward("r1");
  try {
    progression_.CollectReward("r1");
    FAIL();
  } catch (const settings::ProgressionException& error) {
    EXPECT_STREQ(error.what(), "Reward r1 is already collected");
  }
  // r0 is collected after r1 but is saved first: the ids are kept sorted, not in order of
  // collection.
  progression_.CollectReward("r0");
  EXPECT_TRUE(progression_.IsRewardCollected("r1"));
  EXPECT_EQ(progression_.CollectedLoopRewardsCount(), 2);
  EXPECT_EQ(store_.GetString("quillmoor_2_progression_rewards"), R"(["r0","r1"])");
}

TEST_F(SavedProgressionTest, EndlessRewardAndReset) {
  store_.SetInt(kEndlessMedals, 30);
  store_.SetInt(kCounter, 1);
  // A reward costs 20 endless medals, so 30 leaves 10.
  progression_.CollectEndlessReward();
  EXPECT_EQ(progression_.EndlessMedalsCount(), 10);
  EXPECT_EQ(store_.GetInt(kEndlessCollected), 1);
  EXPECT_EQ(progression_.EndlessLevelCounter(), 1);  // not recomputed here
  // Only 10 medals remain for a cost of 20. The count stops at zero, and the reward is still
  // counted as collected, which is why the total below is 2.
  progression_.CollectEndlessReward();
  EXPECT_EQ(progression_.EndlessMedalsCount(), 0);

  const engine::DateTime adTime(2024, 2, 3, 4, 5, 6, engine::DateTimeKind::Utc);
  progression_.SetLastAdProgressionRewardAppliedTime(adTime);
  // Gives Reset a main medal count and a reward list to delete, so the missing keys below prove a
  // deletion.
  progression_.AddMedals(5, false);
  progression_.CollectReward("r1");
  progression_.Reset();
  EXPECT_FALSE(store_.HasKey(kMedals));
  EXPECT_FALSE(store_.HasKey("quillmoor_2_progression_rewards"));
  EXPECT_FALSE(store_.HasKey(kEndlessMedals));
  EXPECT_FALSE(store_.HasKey(kCounter));
  // The number of collected endless rewards and the ad time survive a Reset. The time is stored as
  // the decimal text of its binary form.
  EXPECT_EQ(store_.GetInt(kEndlessCollected), 2);
  EXPECT_EQ(progression_.LastAdProgressionRewardAppliedTime(), adTime);
  EXPECT_EQ(store_.GetString("quillmoor_2_last_ad_progression_reward_time"), std::to_string(adTime.ToBinary()));
}

TEST_F(SavedProgressionTest, TournamentPoints) {
  TournamentPrefs tournament;
  tournament.SetPointsCount(5);
  // 5 - 8 stops at 0, and the last-added figure records the change really made, -5, not the -8
  // asked for.
  EXPECT_EQ(tournament.AddPoints(-8, true), 0);
  EXPECT_EQ(tournament.PointsCount(), 0);
  EXPECT_EQ(tournament.LastAddedPointsCount(), -5);
  EXPECT_EQ(tournament.AddPoints(7, true), 7);
  // The figure adds up over calls: -5 + 7 = 2.
  EXPECT_EQ(tournament.LastAddedPointsCount(), 2);

  // count + points is taken in 64 bits before the clamp.
  EXPECT_EQ(tournament.AddPoints(2147483647, false), 2147483647);
  // The lowest int is written as a subtraction because 2147483648 is not an int literal.
  // 2147483647 - 2147483648 = -1 is clamped to 0, so the applied change is -2147483647, added to
  // the earlier 2.
  EXPECT_EQ(tournament.AddPoints(-2147483647 - 1, true), 0);
  EXPECT_EQ(tournament.LastAddedPointsCount(), 2 - 2147483647);
  tournament.ResetLastAddedPointsCount();
  EXPECT_EQ(tournament.LastAddedPointsCount(), 0);
}

TEST_F(SavedProgressionTest, TournamentPlacesContestantsAndReset) {
  TournamentPrefs tournament;
  EXPECT_EQ(tournament.MaxPlace(), 2147483647);
  tournament.SetMaxPlace(7);
  // A place is better the smaller it is, so 9 doesn't replace 7. The largest int as the starting
  // value lets the first real place win.
  tournament.SetMaxPlace(9);
  EXPECT_EQ(tournament.MaxPlace(), 7);

  EXPECT_FALSE(tournament.HasPendingRewardsPlace());
  tournament.SetPendingRewardsPlace(3);
  EXPECT_TRUE(tournament.HasPendingRewardsPlace());
  tournament.ResetPendingRewardsPlace();
  EXPECT_FALSE(tournament.HasPendingRewardsPlace());

  EXPECT_TRUE(tournament.Contestants().empty());
  settings::TournamentContestant bot;
  bot.Guid = "0f8fad5b-d9cb-469f-a165-70867728950e";
  bot.Name = "Rook";
  bot.VehicleId = "tank_a";
  bot.Points = 12;
  bot.LastUpdate = engine::DateTime(2024, 1, 2, 3, 4, 5, engine::DateTimeKind::Utc);
  bot.StrategyIndex = 2;
  // Contestants go through saved text and back, so this also checks that the date and the strategy
  // index survive the conversion.
  tournament.SetContestants({bot});
  const auto read = tournament.Contestants();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].Name, "Rook");
  EXPECT_EQ(read[0].LastUpdate, bot.LastUpdate);
  EXPECT_EQ(read[0].StrategyIndex, 2);

  tournament.SetPointsCount(4);
  tournament.SetTimerFinishTime(engine::DateTime(2024, 6, 1));
  tournament.SetAdGivenRewardsCount(1);
  // Reset ends the current tournament by clearing points, timer and contestants. The count of ad
  // rewards and the best place are kept.
  tournament.Reset();
  EXPECT_EQ(tournament.PointsCount(), 0);
  EXPECT_EQ(tournament.TimerFinishTime(), engine::DateTime::MinValue());
  EXPECT_TRUE(tournament.Contestants().empty());
  EXPECT_EQ(tournament.AdGivenRewardsCount(), 1);
  EXPECT_EQ(tournament.MaxPlace(), 7);
}

TEST_F(SavedProgressionTest, QuestsKeepTheirSavedOrder) {
  QuestsPrefs quests;
  // Asking for an unknown quest returns a default value and must not create a record as a side
  // effect.
  EXPECT_EQ(quests.GetQuestData("unknown").State, settings::QuestState::None);
  EXPECT_FALSE(store_.HasKey("quillmoor_2_quests_data"));

  quests.SetQuestData("zeta", {settings::QuestState::Active, 3});
  quests.SetQuestData("alpha", {settings::QuestState::PendingReward, 5});
  // Updating a quest that is already there keeps its position, so zeta stays ahead of alpha; a
  // sorted map would break this order. The states are saved as numbers, 1 for Active and 2 for
  // PendingReward, so renumbering the enum would change the meaning of existing saves.
  quests.SetQuestData("zeta", {settings::QuestState::Active, 4});
  EXPECT_EQ(quests.GetCurrentQuestIds(), (std::vector<std::string>{"zeta", "alpha"}));
  EXPECT_EQ(quests.GetQuestData("zeta").ProgressCount, 4);
  EXPECT_EQ(quests.GetQuestData("alpha").State, settings::QuestState::PendingReward);
  EXPECT_EQ(store_.GetString("quillmoor_2_quests_data"),
            R"({"zeta":{"State":1,"ProgressCount":4},"alpha":{"State":2,"ProgressCount":5}})");

  // Removing an id that isn't there is harmless and doesn't throw.
  quests.RemoveQuestData("missing");
  quests.RemoveQuestData("zeta");
  EXPECT_EQ(quests.GetCurrentQuestIds(), (std::vector<std::string>{"alpha"}));

  quests.IncrementAcceptedQuests();
  quests.IncrementCompletedQuests();
  quests.IncrementCompletedQuests();
  quests.SetGeneratedQuestsCount(3);
  quests.SetIsAdQuestCompletionApplied(true);
  quests.SetTimerFinishTime(engine::DateTime(2024, 6, 1));
  // Quests, timer and generated count belong to the current round and go; the accepted and
  // completed totals and the ad flag stay.
  quests.Reset();
  EXPECT_EQ(quests.GeneratedQuestsCount(), 0);
  EXPECT_EQ(quests.TimerFinishTime(), engine::DateTime::MinValue());
  EXPECT_TRUE(quests.GetCurrentQuestIds().empty());
  EXPECT_EQ(quests.AcceptedQuestsCount(), 1);
  EXPECT_EQ(quests.CompletedQuestsCount(), 2);
  EXPECT_TRUE(quests.IsAdQuestCompletionApplied());
  EXPECT_EQ(store_.GetInt("quillmoor_2_is_ad_quest_completion_available_key"), 1);

  quests.SetQuestData("beta", {});
  // Clearing deletes the key itself instead of leaving an empty JSON object behind.
  quests.ClearCurrentQuests();
  EXPECT_FALSE(store_.HasKey("quillmoor_2_quests_data"));
}

TEST_F(SavedProgressionTest, DailyRewardIndex) {
  DailyRewardPrefs daily;
  EXPECT_EQ(daily.CurrentDataIndex(), 0);
  daily.IncrementDataIndex();
  daily.IncrementDataIndex();
  EXPECT_EQ(store_.GetInt("quillmoor_2_daily_reward_data_index"), 2);
}

}  // namespace
}  // namespace quillmoor::settings
