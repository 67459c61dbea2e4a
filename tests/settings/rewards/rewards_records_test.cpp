/*
 * Checks the reward records: amounts by game mode and battle result, the single-reward base class,
 * chest pools and item id lists. Errors come at three moments, and the tests keep them apart:
 * unknown keys, wrong types and out-of-range numbers fail while the text is read, missing members
 * fail in their accessor, and missing modes fail in the look-up. Records that carry an id get it
 * through SetId after reading, and their messages depend on it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "settings/rewards/external_reward_config.h"
#include "settings/rewards/game_mode_rewards_container.h"
#include "settings/rewards/pool_config_records.h"
#include "settings/rewards/pool_items_container.h"
#include "settings/settings_content.h"

namespace quillmoor::settings {
namespace {

void ExpectMessage(const std::function<void()>& action, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "expected: " << message;
  } catch (const ExternalSettingsException& e) {
    EXPECT_EQ(std::string(e.what()), message);
  }
}

TEST(GameModeRewardsContainerTest, LookupsByModeAndResult) {
  // Keys may be names in other letter case or numbers: "competition" and "fail" match, and "1"
  // stands for Success, which gives the 20 expected below.
  auto rewards = DeserializeSettings<GameModeRewardsContainer>(R"({
      "Medals": {"Common": {"Success": 12}, "competition": {"1": 20, "fail": 4}},
      "ContentRewards": {"Common": {"Success": {"ContentItemId": "book", "Count": 2}}}})");
  EXPECT_EQ(rewards->TryGetMedals(GameMode::Common, LevelResultType::Success), 12);
  // A result missing from a known mode counts as 0.
  EXPECT_EQ(rewards->TryGetMedals(GameMode::Common, LevelResultType::Fail), 0);
  EXPECT_EQ(rewards->TryGetMedals(GameMode::Competition, LevelResultType::Success), 20);
  EXPECT_EQ(rewards->TryGetMedals(GameMode::Competition, LevelResultType::Fail), 4);
  // A mode missing from the table raises an error, despite the "Try" in the name; callers cannot
  // rely on 0 here.
  ExpectMessage([&] { rewards->TryGetMedals(GameMode::Campaign, LevelResultType::Success); },
                "Unexpected game mode: Campaign");
  // The text has no "SoftCurrency" table at all, which gives a different message from a table that
  // lacks the mode.
  ExpectMessage([&] { rewards->TryGetSoftCurrency(GameMode::Common, LevelResultType::Success); },
                "modeRewards is null");
  ExpectMessage([&] { rewards->TryGetTournamentPoints(GameMode::Common, LevelResultType::Success); },
                "modeRewards is null");

  const auto reward = rewards->TryGetContentReward(GameMode::Common, LevelResultType::Success);
  ASSERT_TRUE(reward);
  EXPECT_EQ(reward->ContentItemId(), "book");
  EXPECT_EQ(reward->Count(), 2);
  // A content reward has no neutral amount, so a missing result gives an empty value where the
  // medal look-up gives 0.
  EXPECT_FALSE(rewards->TryGetContentReward(GameMode::Common, LevelResultType::Draw));
}

TEST(GameModeRewardsContainerTest, UnknownModeKeyFailsTheText) {
  // A misspelt mode is caught on loading, so it cannot turn into a missing mode at look-up time.
  EXPECT_THROW(DeserializeSettings<GameModeRewardsContainer>(R"({"Medals": {"Arcade": {"Success": 1}}})"),
               SettingsJsonException);
  EXPECT_THROW(DeserializeSettings<GameModeRewardsContainer>(R"({"Medals": {"Common": {"Success": "x"}}})"),
               SettingsJsonException);
}

TEST(GameModeRewardsContainerTest, BuiltInTextLoads) {
  auto rewards =
      DeserializeSettings<GameModeRewardsContainer>(::quillmoor::testing::ReadSettingsContent("Modes/GameModeRewards.json"));
  ASSERT_TRUE(rewards);
  EXPECT_EQ(rewards->Version(), "game_mode_rewards : 1");
  EXPECT_GT(rewards->TryGetMedals(GameMode::Common, LevelResultType::Success),
            rewards->TryGetMedals(GameMode::Common, LevelResultType::Fail));
  EXPECT_GT(rewards->TryGetTournamentPoints(GameMode::Competition, LevelResultType::Success), 0);
  EXPECT_GT(rewards->TryGetSoftCurrency(GameMode::VersusFriend, LevelResultType::Success), 0);
  // Result 0 without an exception means the mode itself is in the medals table or the result is
  // set to 0 there; an absent mode would throw, as the next check shows.
  EXPECT_EQ(rewards->TryGetMedals(GameMode::RandomInsanity, LevelResultType::Exit), 0);
  // Versus-friend battles give only soft currency.
  EXPECT_THROW(rewards->TryGetMedals(GameMode::VersusFriend, LevelResultType::Success), ExternalSettingsException);
  ASSERT_TRUE(rewards->RewardsJson);
  ASSERT_TRUE(rewards->TryGetContentReward(GameMode::Competition, LevelResultType::Success));
}

// A small subclass that adds one member, used to see how the base class reads and reports when it
// is extended.
class DailyPrize : public ExternalRewardConfig {
 public:
  std::optional<int> DayJson;
  void ReadJson(const SettingsReader& reader) override {
    // The base call fills the reward's own members; without it "name" and "Count" would be ignored
    // for subclasses.
    ExternalRewardConfig::ReadJson(reader);
    reader.Member("Day", DayJson);
  }
};

TEST(ExternalRewardConfigTest, MembersIdAndSubclassMessages) {
  const auto config =
      ReadSettingsRecord<ExternalRewardConfig>(nlohmann::json::parse(R"({"name": "gold", "Count": 5})"));
  // RewardId comes from the JSON key "name" and RewardCount from "Count".
  EXPECT_EQ(config.RewardId(), "gold");
  EXPECT_EQ(config.RewardCount(), 5);

  auto prize = ReadSettingsRecord<DailyPrize>(nlohmann::json::parse(R"({"Day": 3})"));
  EXPECT_EQ(prize.DayJson, 3);
  // The accessor belongs to the base class, so the message names ExternalRewardConfig even though
  // the object is a DailyPrize.
  ExpectMessage([&] { prize.RewardId(); }, "Member 'RewardId' was not set for ExternalRewardConfig");
  ExpectMessage([&] { prize.RewardCount(); }, "Member 'RewardCount' was not set for ExternalRewardConfig");

  EXPECT_FALSE(prize.IsIdValid());
  // The trailing blank is part of the compared text.
  ExpectMessage([&] { prize.ValidateId(); }, "Invalid id ");
  // An empty id is treated like one that was not set.
  prize.SetId("");
  ExpectMessage([&] { prize.ValidateId(); }, "Invalid id ");
  prize.SetId("day_3");
  EXPECT_TRUE(prize.IsIdValid());
  EXPECT_EQ(prize.Id(), "day_3");
}

TEST(PoolConfigRecordsTest, ChestPoolParametersNameTheId) {
  auto chests = ReadSettingsRecord<PoolConfigContainer>(
      nlohmann::json::parse(R"({"Chests": {"gold": {"SkinId": "", "ListId": "CommonDrop"}}})"));
  // A copy that can be given different ids while the container stays as read.
  ExternalPoolConfig chest = chests.Chests().at("gold");
  EXPECT_EQ(chest.ListId(), "CommonDrop");
  // SkinId is empty in the text, but the chest has no id yet, and that is reported first. Once the
  // id is "gold", the same call can name both the parameter and the chest.
  ExpectMessage([&] { chest.SkinId(); }, "Invalid id");
  chest.SetId("gold");
  ExpectMessage([&] { chest.SkinId(); }, "Parameter 'SkinId' not set to 'gold'");
  chest.SetId("");
  ExpectMessage([&] { chest.ValidateId(); }, "Invalid id");

  const auto ids = ReadSettingsRecord<ItemIdsContainer>(nlohmann::json::parse(R"({"Items": ["a", "b"]})"));
  EXPECT_EQ(ids.Items().size(), 2u);
  // A record built in code without reading a text behaves like one whose member was absent.
  ExpectMessage([] { ItemIdsContainer{}.Items(); }, "Member 'ItemsJson' was not set for ItemIdsContainer");
}

// A value outside its meaningful range fails the whole text with its path and the allowed range.
TEST(RewardsRecordsTest, OutOfRangeValuesFailWithThePathAndTheRange) {
  using Pools = PoolItemsContainer;
  // Probability is limited on both sides, 0 to 100, while probability_up has just the lower bound.
  // For pairs, equal ends are accepted: 5 and 5 pass as the first item, and the error falls on the
  // second, where 6 exceeds its maximum of 4. The minimum is the value reported, with the maximum
  // and its path given as the limit.
  testing::ExpectRangeFailures({
      // The tables are keyed by mode and result; the path names both.
      testing::RangeCase<GameModeRewardsContainer>(R"({"Medals": {"Campaign": {"Success": -1}}})",
                                                   "Settings value at 'Medals.Campaign.Success' is -1, allowed 0 or more."),
      testing::RangeCase<GameModeRewardsContainer>(
          R"({"SoftCurrency": {"Common": {"Draw": 6, "Fail": -3}}})",
          "Settings value at 'SoftCurrency.Common.Fail' is -3, allowed 0 or more."),
      testing::RangeCase<Pools>(R"({"Lists": {"chest": {"Items": [{"Probability": 101}]}}})",
                                "Settings value at 'Lists.chest.Items[0].Probability' is 101, allowed from 0 to 100."),
      testing::RangeCase<Pools>(R"({"Lists": {"chest": {"Items": [{"Probability": 30, "probability_up": -10}]}}})",
                                "Settings value at 'Lists.chest.Items[0].probability_up' is -10, allowed 0 or more."),
      testing::RangeCase<Pools>(R"({"Lists": {"chest": {"Items": [{"RankMin": 3}, {"RankMax": -1}]}}})",
                                "Settings value at 'Lists.chest.Items[1].RankMax' is -1, allowed 0 or more."),
      testing::RangeCase<Pools>(R"({"Lists": {"chest": {"Items": [{"ValueMin": -3, "ValueMax": 4}]}}})",
                                "Settings value at 'Lists.chest.Items[0].ValueMin' is -3, allowed 0 or more."),
      testing::RangeCase<Pools>(R"({"Lists": {"chest": {"Items": [{"ValueMin": 5, "ValueMax": 5},
                                                                     {"ValueMin": 6, "ValueMax": 4}]}}})",
                                "Settings value at 'Lists.chest.Items[1].ValueMin' is 6, allowed 4 or less (the value "
                                "at 'Lists.chest.Items[1].ValueMax')."),
      testing::RangeCase<Pools>(R"({"Lists": {"chest": {"Items": [{"RankMin": 10, "RankMax": 3}]}}})",
                                "Settings value at 'Lists.chest.Items[0].RankMin' is 10, allowed 3 or less (the value "
                                "at 'Lists.chest.Items[0].RankMax')."),
  });
}

}  // namespace
}  // namespace quillmoor::settings
