/*
 * Checks the campaign and competition stage tables, first with the built-in texts and then with
 * small inline ones that leave members out on purpose. The two containers treat a stage without an
 * entry differently: the campaign lookup throws, while the competition lookup returns a null
 * pointer. Within a stage, some accessors supply a default or an empty optional and others throw
 * when their member is absent, and the tests fix which does which. Bad result names, stage keys
 * and out-of-range numbers fail while the text is being read.
 */
#include <gtest/gtest.h>

#include "settings/campaign/campaign_level_configs_container.h"
#include "settings/settings_content.h"

namespace quillmoor::settings {
namespace {

using testing::ExpectSettingsError;

TEST(CampaignLevelConfigsTest, BuiltInTextLoads) {
  const auto container = DeserializeSettings<CampaignLevelConfigsContainer>(
      testing::ReadSettingsContent("Modes/CampaignLevelConfigs.json"));
  ASSERT_NE(nullptr, container);
  EXPECT_EQ("campaign_level_configs : 1", container->Version());
  EXPECT_EQ(10, container->MaxLevelIndex());

  // Every stage reads completely; in particular each location's wind, whose stored name ends in a
  // space and so is easy to lose in an edited text.
  for (int stage = 1; stage <= container->MaxLevelIndex(); ++stage) {
    // GetLevelConfig throws for a stage without an entry, so counting from 1 to the highest stage
    // also proves that the built-in table has no gaps.
    const CampaignLevelConfig& config = container->GetLevelConfig(stage);
    // Either wind value is fine here; what matters is that reading it does not throw, as it does
    // when the member is unset.
    EXPECT_NO_THROW(config.Location().HasWind()) << stage;
    EXPECT_FALSE(config.Location().Terrain().empty()) << stage;
    EXPECT_FALSE(config.Location().ColorScheme().empty()) << stage;
    EXPECT_GT(config.TryGetMedals(LevelResultType::Success), 0) << stage;
    // Without this check an empty list would pass unnoticed, since the loop over it would run zero
    // times.
    ASSERT_FALSE(config.Rewards().empty()) << stage;
    for (const LevelReward& reward : config.Rewards()) EXPECT_GT(reward.Count(), 0) << stage;
    ASSERT_FALSE(config.Enemies().empty()) << stage;
    for (const EnemyTankPreset& enemy : config.Enemies()) {
      EXPECT_FALSE(enemy.Id().empty()) << stage;
      EXPECT_GT(enemy.Count(), 0) << stage;
      // Promotion and commander level may be 0, while level, AI difficulty and rank must be
      // positive.
      EXPECT_GE(enemy.Promotion(), 0) << stage;
      EXPECT_GT(enemy.Level(), 0) << stage;
      EXPECT_GT(enemy.AiDifficulty(), 0) << stage;
      EXPECT_GE(enemy.CommanderLevel(), 0) << stage;
      EXPECT_GT(enemy.Rank(), 0) << stage;
    }
  }
  const CampaignLevelConfig& first = container->GetLevelConfig(1);
  // Enemies are indexed from 0 although stages are numbered from 1.
  EXPECT_EQ("vask", first.Enemies()[0].Id());
  EXPECT_FALSE(first.Location().HasWind());
  EXPECT_FALSE(first.HasDrones());
  EXPECT_EQ(0, first.TryGetMedals(LevelResultType::Exit));
  const CampaignLevelConfig& last = container->GetLevelConfig(10);
  EXPECT_TRUE(last.HasDrones());
  EXPECT_TRUE(last.Location().HasWind());
  // The multiplier is optional, and value() throws on an empty one, so a built-in text that lost
  // it fails the test here.
  EXPECT_FLOAT_EQ(1.5f, last.Enemies()[1].HealthMultiplier().value());
}

TEST(CampaignLevelConfigsTest, StagesMedalsAndEnemies) {
  // The stages 1, 2 and 5 leave a gap at 3 and 4. Only stage 1 spells the wind property with its
  // trailing space.
  const auto container = DeserializeSettings<CampaignLevelConfigsContainer>(R"({"Configs": {
    "1": {"Medals": {"Success": 12}, "Location": {"Terrain": "t", "ColorScheme": "c", "HasWind ": true},
          "Tanks": [{"TankId": "vask", "Count": 2, "Star": 1, "Level": 3, "AiLevel": 4, "CommanderLevel": 5,
                     "Rank": 6, "DamageMultiplier": 1.5}],
          "HasDrones": true},
    "2": {"Location": {"Terrain": "t", "ColorScheme": "c", "HasWind": true}, "Rewards": []},
    "5": {"Medals": {"success": 3, "2": 1}, "Tanks": [{"TankSkinId": ""}]}
  }})");
  // The maximum is the highest stage key, 5, and not the number of entries, 3.
  EXPECT_EQ(5, container->MaxLevelIndex());
  // Stage 3 lies below the maximum and still has no entry, so a number up to MaxLevelIndex is no
  // promise that the lookup succeeds.
  ExpectSettingsError([&] { container->GetLevelConfig(3); }, "Level config for stage 3 not found");

  const CampaignLevelConfig& first = container->GetLevelConfig(1);
  EXPECT_EQ(12, first.TryGetMedals(LevelResultType::Success));
  // A medal table without the asked result gives 0. A stage without any medal table throws
  // instead, as stage 2 shows below.
  EXPECT_EQ(0, first.TryGetMedals(LevelResultType::Fail));
  EXPECT_TRUE(first.Location().HasWind());
  EXPECT_TRUE(first.HasDrones());
  const EnemyTankPreset& enemy = first.Enemies()[0];
  EXPECT_EQ("vask", enemy.Id());
  // An absent skin or multiplier is a legal state and comes back as an empty optional, not as an
  // error.
  EXPECT_FALSE(enemy.SkinId().has_value());
  // The six numbers in the text all differ, so a property read into the wrong member would show.
  // Promotion() comes from "Star" and AiDifficulty() from "AiLevel".
  EXPECT_EQ(2, enemy.Count());
  EXPECT_EQ(1, enemy.Promotion());
  EXPECT_EQ(3, enemy.Level());
  EXPECT_EQ(4, enemy.AiDifficulty());
  EXPECT_EQ(5, enemy.CommanderLevel());
  EXPECT_EQ(6, enemy.Rank());
  EXPECT_FALSE(enemy.HealthMultiplier().has_value());
  EXPECT_FALSE(enemy.ArmorMultiplier().has_value());
  EXPECT_FLOAT_EQ(1.5f, enemy.DamageMultiplier().value());
  ExpectSettingsError([&] { first.Rewards(); }, "Member 'RewardsJson' was not set for CampaignLevelConfig");

  // Without the trailing space the wind stays unset and fails when asked for.
  const CampaignLevelConfig& second = container->GetLevelConfig(2);
  ExpectSettingsError([&] { second.Location().HasWind(); }, "Member 'HasWindJson' was not set for LocationPreset");
  // Absent drones read as false, whereas the absent wind just above is an error.
  EXPECT_FALSE(second.HasDrones());
  // An empty reward list counts as set and reads as empty; only a stage without the list, such as
  // stage 1, throws.
  EXPECT_TRUE(second.Rewards().empty());
  ExpectSettingsError([&] { second.TryGetMedals(LevelResultType::Success); }, "rewardByResult is null");
  ExpectSettingsError([&] { second.Enemies(); }, "Member 'EnemiesJson' was not set for CampaignLevelConfig");

  // Result keys by name in any letter case or by number.
  const CampaignLevelConfig& fifth = container->GetLevelConfig(5);
  EXPECT_EQ(3, fifth.TryGetMedals(LevelResultType::Success));
  // The key "2" is the number of the Fail result, so names and numbers can be mixed in one table.
  EXPECT_EQ(1, fifth.TryGetMedals(LevelResultType::Fail));
  ExpectSettingsError([&] { fifth.Location(); }, "Member 'LocationJson' was not set for CampaignLevelConfig");
  const EnemyTankPreset& bare = fifth.Enemies()[0];
  // An empty skin id in the text is still a value: the optional holds an empty string, unlike the
  // absent skin of stage 1.
  EXPECT_EQ("", bare.SkinId().value());
  ExpectSettingsError([&] { bare.Id(); }, "Member 'IdJson' was not set for EnemyTankPreset");
  ExpectSettingsError([&] { bare.Promotion(); }, "Member 'PromotionJson' was not set for EnemyTankPreset");
  // The message uses the name of the stored member, which here differs from the accessor that was
  // called.
  ExpectSettingsError([&] { bare.AiDifficulty(); }, "Member 'AiLevelJson' was not set for EnemyTankPreset");

  const auto none = DeserializeSettings<CampaignLevelConfigsContainer>(R"({"version": "3"})");
  ExpectSettingsError([&] { none->GetLevelConfig(1); },
                      "Member 'LevelConfigsJson' was not set for CampaignLevelConfigsContainer");
  const auto empty = DeserializeSettings<CampaignLevelConfigsContainer>(R"({"Configs": {}})");
  // The table is set, so the member check passes, but there is no highest key to return.
  ExpectSettingsError([&] { empty->MaxLevelIndex(); }, "No campaign level configs found");
}

TEST(CampaignLevelConfigsTest, UnknownResultKeyFailsTheText) {
  // The exception comes from reading the text, before any stage is looked up, and has a different
  // type from the one for missing members. One unknown result name therefore makes the whole table
  // unavailable.
  EXPECT_THROW(DeserializeSettings<CampaignLevelConfigsContainer>(R"({"Configs": {"1": {"Medals": {"Victory": 1}}}})"),
               SettingsJsonException);
}

TEST(CompetitionLevelConfigsTest, BuiltInTextLoads) {
  const auto container = DeserializeSettings<CompetitionLevelConfigsContainer>(
      testing::ReadSettingsContent("Modes/CompetitionLevelConfigs.json"));
  ASSERT_NE(nullptr, container);
  EXPECT_EQ("competition_level_configs : 1", container->Version());
  // Goes through the entries that exist instead of counting stages, because the competition table
  // may skip some, as stage 1 shows below.
  for (const auto& [stage, config] : container->LevelConfigs()) {
    ASSERT_FALSE(config.Rewards().empty()) << stage;
    for (const LevelReward& reward : config.Rewards()) {
      EXPECT_FALSE(reward.ContentItemId().empty()) << stage;
      EXPECT_GT(reward.Count(), 0) << stage;
    }
  }
  const CompetitionLevelConfig* second = container->TryGetLevelConfig(2);
  // The lookup reports a missing stage by a null pointer, so the pointer has to be checked before
  // it is used.
  ASSERT_NE(nullptr, second);
  EXPECT_EQ("soft_currency", second->Rewards()[0].ContentItemId());
  EXPECT_EQ(300, second->Rewards()[0].Count());
  EXPECT_EQ(nullptr, container->TryGetLevelConfig(1));
}

TEST(CompetitionLevelConfigsTest, StagesWithoutPrize) {
  // Stage 3 has a reward without an item id, and stage 4 exists but has no reward list.
  const auto container = DeserializeSettings<CompetitionLevelConfigsContainer>(
      R"({"Configs": {"3": {"Rewards": [{"Count": 4}]}, "4": {}}})");
  EXPECT_EQ(nullptr, container->TryGetLevelConfig(1));
  ASSERT_NE(nullptr, container->TryGetLevelConfig(3));
  EXPECT_EQ(4, container->TryGetLevelConfig(3)->Rewards()[0].Count());
  ExpectSettingsError([&] { container->TryGetLevelConfig(3)->Rewards()[0].ContentItemId(); },
                      "Member 'ContentItemIdJson' was not set for LevelReward");
  // An entry without rewards is not treated like a missing stage: the pointer is valid and
  // Rewards() throws.
  ExpectSettingsError([&] { container->TryGetLevelConfig(4)->Rewards(); },
                      "Member 'RewardsJson' was not set for CompetitionLevelConfig");
  const auto none = DeserializeSettings<CompetitionLevelConfigsContainer>(R"({})");
  // Null stands for a missing stage only. When the whole table is absent the lookup throws.
  ExpectSettingsError([&] { none->TryGetLevelConfig(1); },
                      "Member 'LevelConfigsJson' was not set for CompetitionLevelConfigsContainer");
}

// A value outside its meaningful range fails the whole text with its path and the allowed range.
TEST(CampaignLevelConfigsTest, OutOfRangeValuesFailWithThePathAndTheRange) {
  using Campaign = CampaignLevelConfigsContainer;
  // The lower limits differ by member: an enemy's level starts at 1, so 0 is rejected, while its
  // count may be 0 and fails at -1. The path shows a result key under its proper name, so "fail"
  // in the text appears as 'Fail'. For stage keys, "-2" is a number below the range, but "stage1"
  // is no number at all and gets another message.
  testing::ExpectRangeFailures({
      testing::RangeCase<Campaign>(R"({"Configs": {"3": {"Tanks": [{"TankId": "t", "Level": 0}]}}})",
                                   "Settings value at 'Configs.3.Tanks[0].Level' is 0, allowed 1 or more."),
      testing::RangeCase<Campaign>(R"({"Configs": {"1": {"Tanks": [{"Count": -1}]}}})",
                                   "Settings value at 'Configs.1.Tanks[0].Count' is -1, allowed 0 or more."),
      testing::RangeCase<Campaign>(R"({"Configs": {"1": {"Tanks": [{"Star": 1}, {"HpMultiplier": -0.5}]}}})",
                                   "Settings value at 'Configs.1.Tanks[1].HpMultiplier' is -0.5, allowed 0 or more."),
      testing::RangeCase<Campaign>(R"({"Configs": {"1": {"Tanks": [{"AiLevel": -1}]}}})",
                                   "Settings value at 'Configs.1.Tanks[0].AiLevel' is -1, allowed 0 or more."),
      // The medals are keyed by result; the path names the result.
      testing::RangeCase<Campaign>(R"({"Configs": {"2": {"Medals": {"Success": 10, "fail": -2}}}})",
                                   "Settings value at 'Configs.2.Medals.Fail' is -2, allowed 0 or more."),
      testing::RangeCase<Campaign>(R"({"Configs": {"1": {"Rewards": [{"ContentItemId": "x", "Count": -1}]}}})",
                                   "Settings value at 'Configs.1.Rewards[0].Count' is -1, allowed 0 or more."),
      testing::RangeCase<CompetitionLevelConfigsContainer>(
          R"({"Configs": {"2": {"Rewards": [{"Count": 4}, {"Count": -3}]}}})",
          "Settings value at 'Configs.2.Rewards[1].Count' is -3, allowed 0 or more."),
      // Both tables are keyed by stage.
      testing::RangeCase<Campaign>(R"({"Configs": {"1": {}, "-2": {}}})",
                                   "Settings key at 'Configs.-2' is -2, allowed 0 or more."),
      testing::RangeCase<CompetitionLevelConfigsContainer>(R"({"Configs": {"-4": {"Rewards": []}}})",
                                                           "Settings key at 'Configs.-4' is -4, allowed 0 or more."),
      testing::RangeCase<Campaign>(R"({"Configs": {"stage1": {}}})",
                                   "Cannot read settings value at 'Configs.stage1': the key 'stage1' is not a "
                                   "decimal integer."),
  });
}

}  // namespace
}  // namespace quillmoor::settings
