/*
 * Covers loading the per-stage reward configs, looking up a stage and reading its rewards. The
 * tests separate three outcomes: an unknown stage gives a null pointer, a member absent from the
 * JSON throws when it is read, and a value out of range fails the load itself. One test reads the
 * built-in settings text and the others use small inline JSON.
 */
#include <gtest/gtest.h>

#include "settings/levels/common_level_configs_container.h"
#include "settings/settings_content.h"

namespace quillmoor::settings {
namespace {

using testing::ExpectSettingsError;

TEST(CommonLevelConfigsTest, BuiltInTextLoads) {
  const auto container =
      DeserializeSettings<CommonLevelConfigsContainer>(testing::ReadSettingsContent("Modes/CommonLevelConfigs.json"));
  ASSERT_NE(nullptr, container);
  EXPECT_EQ("common_level_configs : 1", container->Version());

  const CommonLevelConfig* first = container->TryGetLevelConfig(0);
  ASSERT_NE(nullptr, first);
  // Stops the test here if the list is empty, since the next lines index element 0.
  ASSERT_FALSE(first->Rewards().empty());
  EXPECT_EQ("soft_currency", first->Rewards()[0].ContentItemId());
  EXPECT_GT(first->Rewards()[0].Count(), 0);

  // Every stage the service counts has a prize that reads completely.
  for (const auto& [stage, config] : container->LevelConfigs()) {
    for (const auto& reward : config.Rewards()) {
      EXPECT_FALSE(reward.ContentItemId().empty()) << stage;
      EXPECT_GT(reward.Count(), 0) << stage;
    }
  }
  // Takes the final entry as the highest stage, so the number after it must have no config.
  const int last = container->LevelConfigs().rbegin()->first;
  EXPECT_EQ(nullptr, container->TryGetLevelConfig(last + 1));
}

TEST(CommonLevelConfigsTest, StagesAndRewards) {
  // The stages differ in what is absent: stage 1 has an empty list, stage 2 has no list at all,
  // and stage 3 has a reward without a count.
  const auto container = DeserializeSettings<CommonLevelConfigsContainer>(R"({"Configs": {
    "0": {"Rewards": [{"ContentItemId": "b", "Count": 2}, {"ContentItemId": "a", "Count": 1}]},
    "1": {"Rewards": []},
    "2": {},
    "3": {"Rewards": [{"ContentItemId": "c"}]}
  }})");
  const auto& rewards = container->TryGetLevelConfig(0)->Rewards();
  ASSERT_EQ(2u, rewards.size());
  EXPECT_EQ("b", rewards[0].ContentItemId());  // JSON order kept
  EXPECT_EQ("a", rewards[1].ContentItemId());

  EXPECT_TRUE(container->TryGetLevelConfig(1)->Rewards().empty());
  // The lookup of stage 2 succeeds and the error comes from Rewards(). An absent list is an error,
  // while the empty list of stage 1 is a valid result.
  ExpectSettingsError([&] { container->TryGetLevelConfig(2)->Rewards(); },
                      "Member 'RewardsJson' was not set for CommonLevelConfig");
  ExpectSettingsError([&] { container->TryGetLevelConfig(3)->Rewards()[0].Count(); },
                      "Member 'CountJson' was not set for LevelReward");
  // Stages 0 to 3 exist, so -1 and 4 are the nearest misses on either side.
  EXPECT_EQ(nullptr, container->TryGetLevelConfig(-1));
  EXPECT_EQ(nullptr, container->TryGetLevelConfig(4));
}

TEST(CommonLevelConfigsTest, MissingConfigsThrowsOnLookup) {
  // Text without Configs still loads. The lookup then throws instead of returning null, so a
  // missing table is not mistaken for an unknown stage.
  const auto container = DeserializeSettings<CommonLevelConfigsContainer>(R"({"version": "2"})");
  ExpectSettingsError([&] { container->TryGetLevelConfig(0); },
                      "Member 'LevelConfigsJson' was not set for CommonLevelConfigsContainer");
}

// A value outside its meaningful range fails the whole text with its path and the allowed range.
TEST(CommonLevelConfigsTest, OutOfRangeValuesFailWithThePathAndTheRange) {
  // Paths join object keys with dots and put array positions in brackets. Map keys are checked as
  // well as values: in the second row key 0 passes and only -1 is reported.
  testing::ExpectRangeFailures({
      testing::RangeCase<CommonLevelConfigsContainer>(
          R"({"Configs": {"4": {"Rewards": [{"ContentItemId": "soft_currency", "Count": -2}]}}})",
          "Settings value at 'Configs.4.Rewards[0].Count' is -2, allowed 0 or more."),
      // Keyed by stage index, counted from 0.
      testing::RangeCase<CommonLevelConfigsContainer>(R"({"Configs": {"0": {}, "-1": {}}})",
                                                      "Settings key at 'Configs.-1' is -1, allowed 0 or more."),
  });
}

}  // namespace
}  // namespace quillmoor::settings
