#pragma once
// The daily quest board (QuestsSettingsContainer) and the quest presets by id (QuestsContainer).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/conventions/settings_conventions.h"
#include "settings/quests/quest_enums.h"
#include "settings/rewards/game_mode.h"

namespace quillmoor::settings {

class QuestsSettingsContainer : public BaseExternalSettingsContainer {
 public:
  static constexpr std::string_view kClassName = "QuestsSettingsContainer";

  std::optional<int> PlayedBattlesToUnlockJson;                    // "PlayedBattlesToUnlock"
  std::optional<int> DailyQuestsCountJson;                         // "DailyQuests"
  std::optional<int> DurationHoursJson;                            // "DurationHours"
  std::optional<std::vector<std::string>> PredefinedQuestIdsJson;  // "PredefinedQuestIds"
  std::optional<std::string> PersistentQuestIdJson;                // "PersistentQuestId"

  std::string_view TypeName() const override { return kClassName; }

  int PlayedBattlesToUnlock() const {
    return RequireMember(PlayedBattlesToUnlockJson, "PlayedBattlesToUnlockJson", kClassName);
  }
  // Quests on the board per period, the persistent quest included.
  int DailyQuestsCount() const { return RequireMember(DailyQuestsCountJson, "DailyQuestsCountJson", kClassName); }
  int DurationHours() const { return RequireMember(DurationHoursJson, "DurationHoursJson", kClassName); }
  const std::vector<std::string>& PredefinedQuestIds() const {
    return RequireMember(PredefinedQuestIdsJson, "PredefinedQuestIdsJson", kClassName);
  }
  const std::string& PersistentQuestId() const {
    return RequireMember(PersistentQuestIdJson, "PersistentQuestIdJson", kClassName);
  }

  void ReadJson(const SettingsReader& reader) override;
};

class QuestGoalPreset {
 public:
  static constexpr std::string_view kClassName = "QuestGoalPreset";

  std::optional<QuestGoalType> TypeJson;           // "Type"
  std::optional<settings::GameMode> GameModeJson;  // "GameMode", optional
  std::optional<std::string> VehicleIdJson;        // "VehicleId", optional

  QuestGoalType Type() const { return RequireMember(TypeJson, "TypeJson", kClassName); }
  // For StartMode goals; no value when absent.
  const std::optional<settings::GameMode>& GameMode() const { return GameModeJson; }
  // For StartVehicle goals; no value when absent.
  const std::optional<std::string>& VehicleId() const { return VehicleIdJson; }

  void ReadJson(const SettingsReader& reader);
};

class QuestPrerequisitePreset {
 public:
  static constexpr std::string_view kClassName = "QuestPrerequisitePreset";

  std::optional<settings::QuestPrerequisiteType> PrerequisiteTypeJson;  // "PrerequisiteType"
  std::optional<int> MinRankJson;                                       // "MinRank", optional
  std::optional<int> MaxRankJson;                                       // "MaxRank", optional
  std::optional<std::string> VehicleIdJson;                             // "VehicleId", optional

  settings::QuestPrerequisiteType PrerequisiteType() const {
    return RequireMember(PrerequisiteTypeJson, "PrerequisiteTypeJson", kClassName);
  }
  // RankRange bounds, inclusive; no value means no bound on that side.
  const std::optional<int>& MinRank() const { return MinRankJson; }
  const std::optional<int>& MaxRank() const { return MaxRankJson; }
  // HasVehicle: the tank the player must have unlocked.
  const std::optional<std::string>& VehicleId() const { return VehicleIdJson; }

  void ReadJson(const SettingsReader& reader);
};

class QuestRewardPreset {
 public:
  static constexpr std::string_view kClassName = "QuestRewardPreset";

  std::optional<std::string> ContentItemIdJson;  // "ContentItemId"
  std::optional<int> CountJson;                  // "Count"

  const std::string& ContentItemId() const { return RequireMember(ContentItemIdJson, "ContentItemIdJson", kClassName); }
  int Count() const { return RequireMember(CountJson, "CountJson", kClassName); }

  void ReadJson(const SettingsReader& reader);
};

class QuestPreset {
 public:
  static constexpr std::string_view kClassName = "QuestPreset";

  std::optional<std::string> LocalizationKeyJson;                               // "LocalizationKey"
  std::optional<int> TargetCountJson;                                           // "TargetCount"
  std::optional<QuestRewardPreset> RewardPresetJson;                            // "Reward"
  std::optional<std::vector<QuestPrerequisitePreset>> PrerequisitePresetsJson;  // "Prerequisites", optional
  std::optional<std::vector<QuestGoalPreset>> GoalsJson;                        // "Goals"

  const std::string& LocalizationKey() const {
    return RequireMember(LocalizationKeyJson, "LocalizationKeyJson", kClassName);
  }
  int TargetCount() const { return RequireMember(TargetCountJson, "TargetCountJson", kClassName); }
  const QuestRewardPreset& RewardPreset() const {
    return RequireMember(RewardPresetJson, "RewardPresetJson", kClassName);
  }
  // Null when absent; absent or empty means the quest may always be offered.
  const std::vector<QuestPrerequisitePreset>* PrerequisitePresets() const {
    return PrerequisitePresetsJson ? &*PrerequisitePresetsJson : nullptr;
  }
  const std::vector<QuestGoalPreset>& Goals() const { return RequireMember(GoalsJson, "GoalsJson", kClassName); }

  void ReadJson(const SettingsReader& reader);
};

class QuestsContainer : public BaseExternalSettingsContainer {
 public:
  static constexpr std::string_view kClassName = "QuestsContainer";

  std::optional<std::map<std::string, QuestPreset>> QuestPresetsJson;  // "Configs"

  std::string_view TypeName() const override { return kClassName; }

  const std::map<std::string, QuestPreset>& QuestPresets() const {
    return RequireMember(QuestPresetsJson, "QuestPresetsJson", kClassName);
  }
  bool ContainsQuest(const std::string& questId) const;
  // Throws "Can not get preset for quest id: <id>" for an unknown id.
  const QuestPreset& GetQuestPreset(const std::string& questId) const;

  void ReadJson(const SettingsReader& reader) override;
};

}  // namespace quillmoor::settings
