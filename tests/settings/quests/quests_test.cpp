/*
 * Loads the quest board settings and the quest table from text and checks what their records
 * answer. Both the shipped JSON and small inline texts go through DeserializeSettings, and the
 * tests then read the typed accessors of the result. Two kinds of failure are kept apart: a member
 * that is absent lets the text load and raises an error when its accessor is called, while a
 * number outside its range fails the load itself. Allows turns a prerequisite list into a yes or
 * no for a given rank.
 */
#include <gtest/gtest.h>

#include "settings/quests/quests_settings_container.h"
#include "settings/settings_content.h"

namespace quillmoor::settings {
namespace {

using testing::ExpectSettingsError;

// What the quest board checks of a prerequisite list, written here to show what the records give.
bool Allows(const QuestPreset& quest, int rank) {
  // A null list means the quest has no "Prerequisites" key, which is a different answer from a
  // list that is present but empty. Both let the quest through: null returns here, an empty list
  // falls out of the loop.
  const auto* prerequisites = quest.PrerequisitePresets();
  if (prerequisites == nullptr) return true;
  for (const auto& prerequisite : *prerequisites) {
    // Other prerequisite types are passed over, so a HasVehicle entry puts no condition on the
    // rank.
    if (prerequisite.PrerequisiteType() != QuestPrerequisiteType::RankRange) continue;
    // Both bounds are optional and inclusive. With only MaxRank 5 set, rank 5 passes because 5 > 5
    // is false, and rank 6 is refused. An unset bound must be tested first, since it has no value
    // to dereference.
    if (prerequisite.MinRank() && rank < *prerequisite.MinRank()) return false;
    if (prerequisite.MaxRank() && rank > *prerequisite.MaxRank()) return false;
  }
  return true;
}

TEST(QuestsSettingsTest, BuiltInTextsLoad) {
  const auto board =
      DeserializeSettings<QuestsSettingsContainer>(testing::ReadSettingsContent("Balance/QuestsSettings.json"));
  const auto quests = DeserializeSettings<QuestsContainer>(testing::ReadSettingsContent("Balance/Quests.json"));
  // ASSERT rather than EXPECT: everything below dereferences these two pointers, so a failed load
  // has to end the test here.
  ASSERT_NE(nullptr, board);
  ASSERT_NE(nullptr, quests);
  EXPECT_EQ("quests_settings : 1", board->Version());
  EXPECT_EQ("quests : 1", quests->Version());
  EXPECT_EQ(3, board->PlayedBattlesToUnlock());
  // This count also feeds the pool-size check below: with 4 daily quests it asks for 2 * (4 - 1) =
  // 6 quests after one is taken off the total, so at least 7 in the table.
  EXPECT_EQ(4, board->DailyQuestsCount());
  EXPECT_EQ(24, board->DurationHours());

  // The board's quests all exist, and the persistent one is not handed out as a generated one.
  EXPECT_TRUE(quests->ContainsQuest(board->PersistentQuestId()));
  for (const auto& id : board->PredefinedQuestIds()) {
    EXPECT_TRUE(quests->ContainsQuest(id)) << id;
    EXPECT_NE(board->PersistentQuestId(), id);
  }
  // Enough quests remain for a board that avoids the previous one.
  EXPECT_GE(static_cast<int>(quests->QuestPresets().size()) - 1, 2 * (board->DailyQuestsCount() - 1));

  // The quest id is streamed into the checks because the loop covers the whole table, and a bare
  // failure would not tell which entry is wrong.
  for (const auto& [id, quest] : quests->QuestPresets()) {
    EXPECT_FALSE(quest.LocalizationKey().empty()) << id;
    EXPECT_GT(quest.TargetCount(), 0) << id;
    EXPECT_FALSE(quest.RewardPreset().ContentItemId().empty()) << id;
    EXPECT_GT(quest.RewardPreset().Count(), 0) << id;
    // Stops the test on an empty goal list, because the look-ups after the loop index Goals()[0]
    // directly.
    ASSERT_FALSE(quest.Goals().empty()) << id;
    for (const auto& goal : quest.Goals()) {
      EXPECT_NE(QuestGoalType::None, goal.Type()) << id;
      // A goal that names a mode or a vehicle has to carry that value. The accessor gives an empty
      // optional when it is absent, so a shipped quest lacking it would load without an error and
      // be noticed here.
      if (goal.Type() == QuestGoalType::StartMode) {
        EXPECT_TRUE(goal.GameMode().has_value()) << id;
      }
      if (goal.Type() == QuestGoalType::StartVehicle) {
        EXPECT_TRUE(goal.VehicleId().has_value()) << id;
      }
    }
    if (const auto* prerequisites = quest.PrerequisitePresets()) {
      for (const auto& prerequisite : *prerequisites) {
        if (prerequisite.PrerequisiteType() == QuestPrerequisiteType::HasVehicle) {
          EXPECT_TRUE(prerequisite.VehicleId().has_value()) << id;
        }
      }
    }
  }
  const QuestPreset& campaign = quests->GetQuestPreset("start_campaign_2");
  // Comparing the optional with a plain value also covers presence, since an empty optional is
  // unequal to any mode.
  EXPECT_EQ(GameMode::Campaign, campaign.Goals()[0].GameMode());
  EXPECT_EQ("vask", quests->GetQuestPreset("start_vask_2").Goals()[0].VehicleId());
}

TEST(QuestsSettingsTest, PresetsAndPrerequisites) {
  // Each quest leaves out different members, and the text still loads. Enum values are given in
  // three spellings: by name ("StartMode"), by number (10 and 5) and in lower case ("hasvehicle").
  const auto quests = DeserializeSettings<QuestsContainer>(R"({"Configs": {
    "plain": {"LocalizationKey": "k", "TargetCount": 1, "Reward": {"ContentItemId": "gold", "Count": 5},
              "Goals": [{"Type": "StartMode"}]},
    "empty": {"Prerequisites": [], "Goals": [{"Type": 10, "GameMode": 5}]},
    "capped": {"Prerequisites": [{"PrerequisiteType": "RankRange", "MaxRank": 5}], "Goals": []},
    "vehicle": {"Prerequisites": [{"PrerequisiteType": "hasvehicle"}], "Reward": {}}
  }})");
  const QuestPreset& plain = quests->GetQuestPreset("plain");
  EXPECT_EQ(nullptr, plain.PrerequisitePresets());
  EXPECT_TRUE(Allows(plain, 1));
  EXPECT_TRUE(Allows(plain, 50));
  // A start-mode goal without a mode gives no value and throws nothing.
  EXPECT_EQ(QuestGoalType::StartMode, plain.Goals()[0].Type());
  EXPECT_FALSE(plain.Goals()[0].GameMode().has_value());
  EXPECT_EQ("gold", plain.RewardPreset().ContentItemId());

  const QuestPreset& empty = quests->GetQuestPreset("empty");
  ASSERT_NE(nullptr, empty.PrerequisitePresets());
  EXPECT_TRUE(empty.PrerequisitePresets()->empty());
  EXPECT_TRUE(Allows(empty, 99));
  // The number 5 in the text reads as Competition.
  EXPECT_EQ(GameMode::Competition, empty.Goals()[0].GameMode());

  const QuestPreset& capped = quests->GetQuestPreset("capped");
  EXPECT_TRUE(Allows(capped, 1));
  EXPECT_TRUE(Allows(capped, 5));
  EXPECT_FALSE(Allows(capped, 6));

  const QuestPreset& vehicle = quests->GetQuestPreset("vehicle");
  EXPECT_EQ(QuestPrerequisiteType::HasVehicle, (*vehicle.PrerequisitePresets())[0].PrerequisiteType());
  EXPECT_FALSE((*vehicle.PrerequisitePresets())[0].VehicleId().has_value());
  // "Reward" is present but empty, so RewardPreset() itself gives a record and the error comes
  // from Count() inside it. That is why the message names QuestRewardPreset and not QuestPreset.
  ExpectSettingsError([&] { vehicle.RewardPreset().Count(); }, "Member 'CountJson' was not set for QuestRewardPreset");
  ExpectSettingsError([&] { vehicle.Goals(); }, "Member 'GoalsJson' was not set for QuestPreset");
  ExpectSettingsError([&] { vehicle.TargetCount(); }, "Member 'TargetCountJson' was not set for QuestPreset");

  EXPECT_FALSE(quests->ContainsQuest("missing"));
  ExpectSettingsError([&] { quests->GetQuestPreset("missing"); }, "Can not get preset for quest id: missing");
}

TEST(QuestsSettingsTest, MissingMembersFailWhenRead) {
  const auto board = DeserializeSettings<QuestsSettingsContainer>(R"({"DailyQuests": 3, "PersistentQuestId": "p"})");
  EXPECT_EQ(3, board->DailyQuestsCount());
  ExpectSettingsError([&] { board->DurationHours(); },
                      "Member 'DurationHoursJson' was not set for QuestsSettingsContainer");
  ExpectSettingsError([&] { board->PredefinedQuestIds(); },
                      "Member 'PredefinedQuestIdsJson' was not set for QuestsSettingsContainer");
  ExpectSettingsError([&] { board->PlayedBattlesToUnlock(); },
                      "Member 'PlayedBattlesToUnlockJson' was not set for QuestsSettingsContainer");

  // The persistent quest may be missing from "Configs": the failure comes only at its look-up.
  const auto quests = DeserializeSettings<QuestsContainer>(R"({"Configs": {}})");
  EXPECT_FALSE(quests->ContainsQuest(board->PersistentQuestId()));
  // Without "Configs" even ContainsQuest raises an error, whereas the empty table above answers
  // false. Code that probes for a quest therefore still needs the table to exist.
  const auto none = DeserializeSettings<QuestsContainer>(R"({"version": "2"})");
  ExpectSettingsError([&] { none->ContainsQuest("p"); }, "Member 'QuestPresetsJson' was not set for QuestsContainer");

  // Empty objects are accepted as a goal and as a prerequisite while loading; their missing types
  // surface when read.
  const auto goals =
      DeserializeSettings<QuestsContainer>(R"({"Configs": {"q": {"Goals": [{}], "Prerequisites": [{}]}}})");
  ExpectSettingsError([&] { goals->GetQuestPreset("q").Goals()[0].Type(); },
                      "Member 'TypeJson' was not set for QuestGoalPreset");
  ExpectSettingsError([&] { (*goals->GetQuestPreset("q").PrerequisitePresets())[0].PrerequisiteType(); },
                      "Member 'PrerequisiteTypeJson' was not set for QuestPrerequisitePreset");
}

// A value outside its meaningful range fails the whole text with its path and the allowed range.
TEST(QuestsSettingsTest, OutOfRangeValuesFailWithThePathAndTheRange) {
  // Paths join object keys with dots and give list positions in brackets from 0, so the second
  // prerequisite is [1]. TargetCount starts at 1, the other fields here at 0. In the last case the
  // first entry, 2 to 8, is accepted; the second is reported at MinRank, with its own MaxRank of 4
  // as the limit.
  testing::ExpectRangeFailures({
      testing::RangeCase<QuestsSettingsContainer>(R"({"DailyQuests": -1})",
                                                  "Settings value at 'DailyQuests' is -1, allowed 0 or more."),
      testing::RangeCase<QuestsSettingsContainer>(R"({"DurationHours": -24})",
                                                  "Settings value at 'DurationHours' is -24, allowed 0 or more."),
      testing::RangeCase<QuestsContainer>(R"({"Configs": {"kills": {"TargetCount": 0}}})",
                                          "Settings value at 'Configs.kills.TargetCount' is 0, allowed 1 or more."),
      testing::RangeCase<QuestsContainer>(R"({"Configs": {"kills": {"Reward": {"ContentItemId": "x", "Count": -5}}}})",
                                          "Settings value at 'Configs.kills.Reward.Count' is -5, allowed 0 or more."),
      testing::RangeCase<QuestsContainer>(
          R"({"Configs": {"kills": {"Prerequisites": [{"MinRank": 1}, {"MaxRank": -2}]}}})",
          "Settings value at 'Configs.kills.Prerequisites[1].MaxRank' is -2, allowed 0 or more."),
      // A rank range no rank can pass.
      testing::RangeCase<QuestsContainer>(
          R"({"Configs": {"kills": {"Prerequisites": [{"MinRank": 2, "MaxRank": 8}, {"MinRank": 9, "MaxRank": 4}]}}})",
          "Settings value at 'Configs.kills.Prerequisites[1].MinRank' is 9, allowed 4 or less (the value at "
          "'Configs.kills.Prerequisites[1].MaxRank')."),
  });
}

}  // namespace
}  // namespace quillmoor::settings
