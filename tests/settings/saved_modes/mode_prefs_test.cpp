/*
 * Checks the saved preferences of the game modes: stage counters, AI difficulty per tank, the
 * versus-friend record, matchmaking data and colour schemes. The fixture puts an in-memory store
 * behind the static CustomPlayerPrefs, and the prefs objects under test reach that store through
 * it. Tests then look from both sides, through the object's own getters and through the raw key
 * and JSON text in the store. A changed key or field name therefore fails here, before it could
 * orphan the progress players have already saved.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/storage/preferences_store.h"
#include "framework/logging/custom_debug.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/saved/modes/level_prefs.h"
#include "settings/saved/modes/matchmaking_prefs.h"
#include "settings/saved/modes/mode_stage_prefs.h"
#include "settings/saved/modes/random_insanity_mode_prefs.h"
#include "settings/saved/modes/versus_friend_mode_prefs.h"
#include "support/log_capture.h"

namespace quillmoor::settings {
namespace {

using framework::CustomPlayerPrefs;

class ModePrefsTest : public ::testing::Test {
 protected:
  // CustomPlayerPrefs keeps a static pointer to a store owned by the fixture, so TearDown has to
  // clear it while store_ is still alive; otherwise the next user of the facade would reach a
  // destroyed object.
  void SetUp() override { CustomPlayerPrefs::SetStore(&store_); }
  void TearDown() override { CustomPlayerPrefs::SetStore(nullptr); }

  engine::PreferencesStore store_;
};

TEST_F(ModePrefsTest, StagesStartAtOneUnderTheirOwnKeys) {
  CommonModePrefs common;
  CampaignModePrefs campaign;
  CompetitionModePrefs competition;
  IModeStagePrefs* all[] = {&common, &campaign, &competition};
  for (auto* prefs : all) EXPECT_EQ(prefs->CurrentStage(), 1);

  // Each mode is moved by a different amount, so two modes sharing one key would overwrite each
  // other and fail the raw reads below.
  common.IncrementStage();
  campaign.SetStageForced(7);
  competition.SetStageForced(-3);  // saved as it is
  EXPECT_EQ(store_.GetInt("quillmoor_2_common_current_stage"), 2);
  EXPECT_EQ(store_.GetInt("quillmoor_2_campaign_current_stage"), 7);
  EXPECT_EQ(store_.GetInt("quillmoor_2_competition_current_stage"), -3);
  campaign.IncrementStage();
  EXPECT_EQ(campaign.CurrentStage(), 8);
}

// A win adds 2 and clears the lose streak. Fail, Draw and Exit each count as a loss, which adds -1
// and lengthens the streak.
TEST_F(ModePrefsTest, RandomInsanityDifficultyFollowsWinsAndLosses) {
  RandomInsanityModePrefs prefs;
  RandomInsanityAiDifficultyParameters parameters;
  parameters.PlayerTankId = "tank_a";
  parameters.AiDifficultyRange = foundation::MinMaxInt(1, 10);
  parameters.WinAiDifficultyImpact = 2;
  parameters.LoseAiDifficultyImpact = -1;
  parameters.LoseStreakForResetDifficulty = 3;

  struct Step {
    LevelResultType result;
    int difficulty;
    int loseStreak;
  };
  // Traced from the lower bound 1: 1+2=3, 3-1=2, 2-1=1, then the third loss in a row leaves 1,
  // since neither a reset nor the range lets it reach 0, and the last win gives 1+2=3.
  const std::vector<Step> steps = {
      {LevelResultType::Success, 3, 0}, {LevelResultType::Fail, 2, 1},    {LevelResultType::Draw, 1, 2},
      {LevelResultType::Exit, 1, 3},    {LevelResultType::Success, 3, 0},
  };
  for (const auto& step : steps) {
    prefs.IncrementBattle(parameters, step.result);
    const auto data = prefs.GetBattleData("tank_a");
    EXPECT_EQ(data.AiDifficulty, step.difficulty);
    EXPECT_EQ(data.LoseStreak, step.loseStreak);
  }
  EXPECT_EQ(store_.GetString("quillmoor_2_random_insanity_tanks_battle_data_tank_a"),
            R"({"AiDifficulty":3,"LoseStreak":0})");

  // Another tank without saved data starts afresh.
  const auto other = prefs.GetBattleData("tank_b");
  EXPECT_EQ(other.AiDifficulty, 1);
  EXPECT_EQ(other.LoseStreak, 0);
  EXPECT_FALSE(store_.HasKey("quillmoor_2_random_insanity_tanks_battle_data_tank_b"));

  // The top of the range holds, and a huge impact does not wrap.
  parameters.WinAiDifficultyImpact = 2147483647;
  prefs.IncrementBattle(parameters, LevelResultType::Success);
  EXPECT_EQ(prefs.GetBattleData("tank_a").AiDifficulty, 10);
}

TEST_F(ModePrefsTest, VersusFriendRecord) {
  VersusFriendModePrefs prefs;
  auto data = prefs.CachedData();
  EXPECT_FALSE((*data)[TeamType::Left].has_value());
  EXPECT_FALSE(data->IsValid());
  // None has no slot in the record, so indexing with it throws instead of creating one.
  EXPECT_THROW((void)(*data)[TeamType::None], std::out_of_range);

  int events = 0;
  data->SubscribeOnDataModified([&](TeamType team, const std::optional<std::string>& id) {
    ++events;
    EXPECT_EQ(team, TeamType::Left);
    EXPECT_EQ(id, "tank_a");
  });
  data->ModifyValue(TeamType::Left, std::string("tank_a"));
  // Writing the value already held raises no event, which is why two calls give one.
  data->ModifyValue(TeamType::Left, std::string("tank_a"));
  EXPECT_EQ(events, 1);
  EXPECT_FALSE(store_.HasKey("quillmoor_2_versus_friend_mode_battle_data"));  // saved only on set

  prefs.SetCachedData(data);  // incomplete records are saved too
  EXPECT_EQ(store_.GetString("quillmoor_2_versus_friend_mode_battle_data"),
            R"({"TeamSelectedVehicleIdsJson":{"Left":"tank_a","Right":null}})");
  auto reread = prefs.CachedData();
  // The reread copy still holds the saved left tank, so filling the right side is enough to make
  // it valid.
  reread->ModifyValue(TeamType::Right, std::string("tank_b"));
  EXPECT_TRUE(reread->IsValid());
  EXPECT_EQ(reread->LeftTeamSelectedVehicleId(), "tank_a");

  try {
    prefs.SetCachedData(nullptr);
    FAIL();
  } catch (const PlayerPrefsException& error) {
    EXPECT_STREQ(error.what(), "Can not save invalid mode data");
  }
}

TEST_F(ModePrefsTest, MatchmakingAndUnlockTankMode) {
  MatchmakingPrefs prefs;
  EXPECT_FALSE(prefs.LastSelectedTankId().has_value());
  prefs.SetLastSelectedTankId("tank_a");
  EXPECT_EQ(store_.GetString("quillmoor_2_last_selected_tank_config"), "tank_a");
  EXPECT_EQ(prefs.LastSelectedTankId(), "tank_a");

  auto& unlock = prefs.UnlockTankMode();
  // Counting a battle for a tank whose mode was never applied creates a record, but leaves it
  // inactive.
  unlock.IncrementBattle("never_applied");
  EXPECT_EQ(store_.GetString("quillmoor_2_matchmaking_unlock_tank_mode_never_applied"),
            R"({"PlayedBattle":1,"IsActive":false})");

  unlock.ApplyMode("tank_a");
  unlock.IncrementBattle("tank_a");
  unlock.IncrementBattle("tank_a");
  EXPECT_EQ(unlock.GetData("tank_a").PlayedBattle, 2);
  EXPECT_TRUE(unlock.GetData("tank_a").IsActive);
  unlock.CompleteMode("tank_a");
  EXPECT_FALSE(unlock.GetData("tank_a").IsActive);
  // Applying again starts from zero, so the two battles counted before completion are dropped.
  unlock.ApplyMode("tank_a");  // replaces the earlier record
  EXPECT_EQ(unlock.GetData("tank_a").PlayedBattle, 0);
  EXPECT_EQ(unlock.GetData("other").PlayedBattle, 0);
}

TEST_F(ModePrefsTest, ColorSchemesLogButNeverRefuse) {
  // The JSON has to be in the store before LevelPrefs is built, because the object loads its map
  // at construction.
  store_.SetString("quillmoor_2_level_color_schemes_data", R"({"desert":true})");
  LevelPrefs prefs;
  EXPECT_TRUE(prefs.OpenedColorSchemes().at("desert"));

  testing::LogCapture log;
  // A duplicate is reported, yet still written: the entry goes from true back to false.
  prefs.AddNewColorScheme("desert");
  // The logging facade is silent in shipped builds.
  EXPECT_EQ(log.Contains("LevelColorSchemeData already has the key: desert!"), framework::CustomDebug::Enable);
  EXPECT_FALSE(prefs.OpenedColorSchemes().at("desert"));

  // Marking an unknown scheme reports it and then adds it as used.
  prefs.SetColorSchemeAsUsed("snow");
  EXPECT_EQ(log.Contains("LevelColorSchemeData does not contain key: snow!"), framework::CustomDebug::Enable);
  EXPECT_EQ(store_.GetString("quillmoor_2_level_color_schemes_data"), R"({"desert":false,"snow":true})");

  // The constructor read is the only read: the memory copy is authoritative.
  store_.SetString("quillmoor_2_level_color_schemes_data", "{}");
  EXPECT_EQ(prefs.OpenedColorSchemes().size(), 2u);
}

}  // namespace
}  // namespace quillmoor::settings
