/*
 * Tests three kinds of progression settings: the medal track with its endless continuation, the
 * piggy bank, and the daily rewards. In each, text with absent members still loads, and the error
 * appears when something needing that member is read. Failed reads are repeated in places to show
 * that they leave no half-built result. The built-in texts are checked for internal consistency,
 * such as growing medal counts and days in calendar order, and the final test covers values that
 * make the load fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "settings/progression/daily_reward_settings_container.h"
#include "settings/progression/piggy_bank_settings.h"
#include "settings/progression/progression_settings_container.h"
#include "settings/settings_content.h"

namespace quillmoor::settings {
namespace {

using testing::ExpectSettingsError;

TEST(ProgressionSettingsTest, BuiltInTextLoads) {
  auto progression = DeserializeSettings<ProgressionSettingsContainer>(
      testing::ReadSettingsContent("Economic/ProgressionSettings.json"));
  ASSERT_NE(nullptr, progression);
  EXPECT_EQ("progression_settings : 1", progression->Version());
  EXPECT_EQ(19, progression->MaxLevel());
  EXPECT_EQ(10, progression->MaxRank());
  // The last step must carry the highest medal count, which fits the strictly rising order checked
  // in the loop below.
  EXPECT_EQ(progression->Configs().back().RequiredMedalsCount(), progression->MaxMedalsCount());

  // Starting at -1 lets the first step require 0 medals and still pass the strict comparison.
  // Ranks are compared with >=, because neighbouring steps may share one.
  int previousMedals = -1;
  int previousRank = 0;
  for (int level = 0; level <= progression->MaxLevel(); ++level) {
    ExternalProgressConfig& step = progression->GetProgressConfig(level);
    EXPECT_EQ(step.ProgressionRewardUniqueId(), step.Id());
    EXPECT_FALSE(step.RewardId().empty());
    EXPECT_GT(step.RewardCount(), 0);
    EXPECT_GT(step.RequiredMedalsCount(), previousMedals) << level;
    EXPECT_GE(step.LevelRank(), previousRank) << level;
    previousMedals = step.RequiredMedalsCount();
    previousRank = step.LevelRank();
  }
  EXPECT_EQ(0, progression->GetProgressConfig(0).RequiredMedalsCount());

  const ExternalEndlessConfig& endless = progression->EndlessConfig();
  EXPECT_TRUE(endless.IsEnabled());
  EXPECT_EQ(600, endless.MedalsCountForReward());
  EXPECT_EQ("soft_currency", endless.RewardId());
  EXPECT_GT(endless.RewardCount(), 0);
  // The medal limit has to equal the number of rewards times the medals for each, so changing one
  // of the three values in the settings text means adjusting another.
  EXPECT_EQ(endless.MaxCounter() * endless.MedalsCountForReward(), endless.MaxMedalsCount());
}

TEST(ProgressionSettingsTest, Aggregates) {
  // The JSON key RewardId supplies what Id() returns, as the check for "b" shows. Two steps share
  // rank 2, so the highest rank is not the number of steps.
  auto progression = DeserializeSettings<ProgressionSettingsContainer>(R"({"Configs": [
    {"RewardId": "a", "Exp": 0, "Rank": 1}, {"RewardId": "b", "Exp": 100, "Rank": 2},
    {"RewardId": "c", "Exp": 250, "Rank": 2}], "EndlessConfig": {}})");
  // The maximum level is the last index, 2 for three steps, and not the count. GetProgressConfig
  // therefore accepts 0 to 2, and the two failing calls below lie just outside.
  EXPECT_EQ(2, progression->MaxLevel());
  EXPECT_EQ(2, progression->MaxRank());
  EXPECT_EQ(250, progression->MaxMedalsCount());
  EXPECT_EQ("b", progression->GetProgressConfig(1).Id());
  ExpectSettingsError([&] { progression->GetProgressConfig(3); }, "Index 3 was out of range");
  ExpectSettingsError([&] { progression->GetProgressConfig(-1); }, "Index -1 was out of range");

  auto empty = DeserializeSettings<ProgressionSettingsContainer>(R"({"Configs": [], "EndlessConfig": {}})");
  // With no steps the medal maximum falls back to 0, but level and rank have no sensible value and
  // throw.
  EXPECT_EQ(0, empty->MaxMedalsCount());
  ExpectSettingsError([&] { empty->MaxLevel(); }, "No progression configs found");
  ExpectSettingsError([&] { empty->MaxRank(); }, "No progression configs found");
}

TEST(ProgressionSettingsTest, MissingMembers) {
  // The single step has medals but no rank or id, and there is no endless part. Each read below
  // reports the member it is missing, while MaxMedalsCount needs only Exp and still returns 5.
  auto bare = DeserializeSettings<ProgressionSettingsContainer>(R"({"Configs": [{"Exp": 5}]})");
  ExpectSettingsError([&] { bare->MaxLevel(); }, "Member 'EndlessConfig' was not set for ProgressionSettingsContainer");
  // A failed read keeps nothing: it fails again.
  ExpectSettingsError([&] { bare->MaxLevel(); }, "Member 'EndlessConfig' was not set for ProgressionSettingsContainer");
  ExpectSettingsError([&] { bare->MaxRank(); }, "Member 'LevelRank' was not set for ExternalRewardConfig");
  EXPECT_EQ(5, bare->MaxMedalsCount());
  ExpectSettingsError([&] { bare->GetProgressConfig(0); },
                      "Member 'ProgressionRewardUniqueId' was not set for ExternalRewardConfig");
  ExpectSettingsError([&] { bare->Configs()[0].RewardId(); }, "Member 'RewardId' was not set for ExternalRewardConfig");

  // Here the endless part exists and the steps do not, so each of the four reads must name
  // Configs.
  auto noSteps = DeserializeSettings<ProgressionSettingsContainer>(R"({"EndlessConfig": {"Enabled": 2}})");
  for (const auto& read :
       std::vector<std::function<void()>>{[&] { noSteps->MaxLevel(); }, [&] { noSteps->MaxRank(); },
                                          [&] { noSteps->MaxMedalsCount(); }, [&] { noSteps->GetProgressConfig(0); }}) {
    ExpectSettingsError(read, "Member 'Configs' was not set for ProgressionSettingsContainer");
  }
  // Only 1 enables the endless track.
  EXPECT_FALSE(noSteps->EndlessConfig().IsEnabled());
  ExpectSettingsError([&] { noSteps->EndlessConfig().MaxMedalsCount(); },
                      "Member 'MaxMedalsCount' was not set for ExternalEndlessConfig");
  ExpectSettingsError([&] { noSteps->EndlessConfig().MedalsCountForReward(); },
                      "Member 'MedalsCountForReward' was not set for ExternalEndlessConfig");

  // An empty id is not the same as an absent one: the member is set, so the error is about an
  // invalid id. The message ends with that empty text after the space.
  auto emptyId = DeserializeSettings<ProgressionSettingsContainer>(R"({"Configs": [{"RewardId": ""}]})");
  ExpectSettingsError([&] { emptyId->GetProgressConfig(0); }, "Invalid id ");
}

TEST(PiggyBankSettingsTest, BuiltInTextLoads) {
  const auto piggy = DeserializeSettings<PiggyBankSettings>(testing::ReadSettingsContent("Economic/PiggyBank.json"));
  ASSERT_NE(nullptr, piggy);
  EXPECT_EQ("Piggy_Bank", piggy->TemplateId());
  EXPECT_EQ(5, piggy->PlayedBattlesToUnlock());
  EXPECT_EQ(3, piggy->BattlesCooldown());
  EXPECT_EQ(2880, piggy->Duration());
  const auto& levels = piggy->CurrencyCountByLevels();
  ASSERT_FALSE(levels.empty());
  // Amounts must rise strictly from level to level; the loop starts at 1 to have a predecessor to
  // compare with.
  for (std::size_t i = 1; i < levels.size(); ++i) EXPECT_GT(levels[i], levels[i - 1]);
  EXPECT_EQ(5, piggy->CurrencyByIncomeTypes().at(PiggyBankIncomeType::RewardVideoIncome));
  EXPECT_EQ(2, piggy->CurrencyByIncomeTypes().at(PiggyBankIncomeType::BattleIncome));
}

TEST(PiggyBankSettingsTest, IncomeTypesAndMissingMembers) {
  const auto piggy =
      DeserializeSettings<PiggyBankSettings>(R"({"GemsFromAds": 5, "GemsFromBattle": 2, "TemplateId": "other"})");
  // The text says "other", yet the id stays Piggy_Bank: the value in the JSON has no influence on
  // it.
  EXPECT_EQ("Piggy_Bank", piggy->TemplateId());
  const auto& amounts = piggy->CurrencyByIncomeTypes();
  EXPECT_EQ(2u, amounts.size());
  EXPECT_EQ(5, amounts.at(PiggyBankIncomeType::RewardVideoIncome));
  EXPECT_EQ(2, amounts.at(PiggyBankIncomeType::BattleIncome));
  // Equal addresses show that both calls return the same map, so a reference taken earlier still
  // refers to the current one.
  EXPECT_EQ(&amounts, &piggy->CurrencyByIncomeTypes());
  ExpectSettingsError([&] { piggy->CurrencyCountByLevels(); },
                      "Member 'CurrencyCountByLevels' was not set for PiggyBankSettings");
  ExpectSettingsError([&] { piggy->Duration(); }, "Member 'Duration' was not set for PiggyBankSettings");

  // Both amounts are required for the map. With the one for ads missing, the call throws instead
  // of returning the battle amount alone, and the second call shows that no partial map was kept.
  const auto noAds = DeserializeSettings<PiggyBankSettings>(R"({"GemsFromBattle": 2})");
  ExpectSettingsError([&] { noAds->CurrencyByIncomeTypes(); },
                      "Member 'CurrencyFromAds' was not set for PiggyBankSettings");
  ExpectSettingsError([&] { noAds->CurrencyByIncomeTypes(); },
                      "Member 'CurrencyFromAds' was not set for PiggyBankSettings");
}

TEST(DailyRewardSettingsTest, BuiltInTextLoads) {
  auto daily =
      DeserializeSettings<DailyRewardSettingsContainer>(testing::ReadSettingsContent("Economic/DailyReward.json"));
  ASSERT_NE(nullptr, daily);
  EXPECT_EQ("daily_reward_settings : 1", daily->Version());
  std::vector<std::string> days;
  // The walk starts before the first entry, so MoveNext has to return true before Current is read.
  auto walk = daily->GetEnumerator();
  while (walk.MoveNext()) {
    auto& [day, config] = walk.Current();
    EXPECT_EQ(day, config.Id());
    EXPECT_FALSE(config.RewardId().empty()) << day;
    EXPECT_GT(config.RewardCount(), 0) << day;
    days.push_back(day);
  }
  // Calendar order, day 10 after day 9.
  ASSERT_EQ(14u, days.size());
  // Position 9 must hold "10". Sorted as text, the keys would run 1, 10, 11 and so on, and this
  // comparison would fail.
  for (std::size_t i = 0; i < days.size(); ++i) EXPECT_EQ(std::to_string(i + 1), days[i]);
  EXPECT_EQ("soft_currency", daily->GetRewardConfig(1).RewardId());
}

TEST(DailyRewardSettingsTest, LookupsAndIds) {
  std::string text = R"({"Configs": {)";
  // Writes days 1 to 7, each followed by a comma, so that the entry "x" added afterwards completes
  // valid JSON. That entry has a key that is not a usable day.
  for (int day = 1; day <= 7; ++day) {
    text += "\"" + std::to_string(day) + "\": {\"Name\": \"item" + std::to_string(day) + "\", \"Count\": 1},";
  }
  text += R"("x": {"Name": "bad"}}})";
  auto daily = DeserializeSettings<DailyRewardSettingsContainer>(text);
  ExternalDailyRewardConfig& third = daily->GetRewardConfig("3");
  // The JSON gives no id inside the entry, so the 3 comes from its key.
  EXPECT_EQ("3", third.Id());
  EXPECT_EQ("item3", third.RewardId());
  // The number 3 and the text "3" lead to the same stored object, not to two equal copies.
  EXPECT_EQ(&third, &daily->GetRewardConfig(3));
  // Day 8 is simply absent, whereas "x" is present but refused for its id. The load accepted "x";
  // the error waits until that entry is asked for.
  ExpectSettingsError([&] { daily->GetRewardConfig(8); }, "The given key: '8' was not present in the dictionary");
  ExpectSettingsError([&] { daily->GetRewardConfig("x"); }, "Invalid id x");

  int yielded = 0;
  auto walk = daily->GetEnumerator();
  // The walk checks entries one at a time, so the seven good days are delivered before "x" makes
  // MoveNext throw.
  ExpectSettingsError(
      [&] {
        while (walk.MoveNext()) ++yielded;
      },
      "Invalid id x");
  EXPECT_EQ(7, yielded);

  auto none = DeserializeSettings<DailyRewardSettingsContainer>(R"({})");
  ExpectSettingsError([&] { none->GetRewardConfig(1); },
                      "Member 'Configs' was not set for DailyRewardSettingsContainer");
  // Creating the walk does not touch Configs, so it succeeds here and the missing member is
  // reported by the first MoveNext.
  auto noneWalk = none->GetEnumerator();
  ExpectSettingsError([&] { noneWalk.MoveNext(); }, "Member 'Configs' was not set for DailyRewardSettingsContainer");
}

// A value outside its meaningful range fails the whole text with its path and the allowed range.
TEST(ProgressionSettingsTest, OutOfRangeValuesFailWithThePathAndTheRange) {
  using Progression = ProgressionSettingsContainer;
  // The paths name the JSON keys, such as GemsFromAds or EndlessConfig.MaxExp. Valid neighbours,
  // like the Exp of 10 in the first row, show that the position in the path points at the bad
  // element itself.
  testing::ExpectRangeFailures({
      testing::RangeCase<Progression>(R"({"Configs": [{"Exp": 10}, {"Exp": -1}]})",
                                      "Settings value at 'Configs[1].Exp' is -1, allowed 0 or more."),
      testing::RangeCase<Progression>(R"({"Configs": [{"Name": "soft_currency", "Count": -50}]})",
                                      "Settings value at 'Configs[0].Count' is -50, allowed 0 or more."),
      testing::RangeCase<Progression>(R"({"Configs": [{"Rank": -1}]})",
                                      "Settings value at 'Configs[0].Rank' is -1, allowed 0 or more."),
      testing::RangeCase<Progression>(R"({"EndlessConfig": {"MaxCounter": -1}})",
                                      "Settings value at 'EndlessConfig.MaxCounter' is -1, allowed 0 or more."),
      testing::RangeCase<Progression>(R"({"EndlessConfig": {"MaxExp": -100}})",
                                      "Settings value at 'EndlessConfig.MaxExp' is -100, allowed 0 or more."),
      testing::RangeCase<PiggyBankSettings>(R"({"Duration": -1})",
                                            "Settings value at 'Duration' is -1, allowed 0 or more."),
      testing::RangeCase<PiggyBankSettings>(R"({"GemsCount": [60, -120]})",
                                            "Settings value at 'GemsCount[1]' is -120, allowed 0 or more."),
      testing::RangeCase<PiggyBankSettings>(R"({"GemsFromAds": -5})",
                                            "Settings value at 'GemsFromAds' is -5, allowed 0 or more."),
      testing::RangeCase<DailyRewardSettingsContainer>(R"({"Configs": {"day_2": {"Name": "x", "Count": -5}}})",
                                                       "Settings value at 'Configs.day_2.Count' is -5, allowed 0 or more."),
  });
}

}  // namespace
}  // namespace quillmoor::settings
