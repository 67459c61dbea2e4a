/*
 * Reads the daily quest board and the quest presets, and looks presets up by id. Each ReadJson
 * stores values in optional members; the header's accessors for required members check for a
 * missing one when it is asked for. The two containers run the base class's read before their own
 * members.
 */
#include "settings/quests/quests_settings_container.h"

namespace quillmoor::settings {

void QuestsSettingsContainer::ReadJson(const SettingsReader& reader) {
  BaseExternalSettingsContainer::ReadJson(reader);
  reader.Member("PlayedBattlesToUnlock", PlayedBattlesToUnlockJson, engine::kNonNegative);
  reader.Member("DailyQuests", DailyQuestsCountJson, engine::kNonNegative);
  reader.Member("DurationHours", DurationHoursJson, engine::kNonNegative);
  reader.Member("PredefinedQuestIds", PredefinedQuestIdsJson);
  reader.Member("PersistentQuestId", PersistentQuestIdJson);
}

void QuestGoalPreset::ReadJson(const SettingsReader& reader) {
  reader.Member("Type", TypeJson);
  reader.Member("GameMode", GameModeJson);
  reader.Member("VehicleId", VehicleIdJson);
}

void QuestPrerequisitePreset::ReadJson(const SettingsReader& reader) {
  reader.Member("PrerequisiteType", PrerequisiteTypeJson);
  reader.Member("MinRank", MinRankJson, engine::kNonNegative);
  reader.Member("MaxRank", MaxRankJson, engine::kNonNegative);
  // This takes the two stored bounds, so it has to come after both reads. Either may still be
  // unset, since both are optional.
  reader.Ordered("MinRank", MinRankJson, "MaxRank", MaxRankJson);
  reader.Member("VehicleId", VehicleIdJson);
}

void QuestRewardPreset::ReadJson(const SettingsReader& reader) {
  reader.Member("ContentItemId", ContentItemIdJson);
  reader.Member("Count", CountJson, engine::kNonNegative);
}

void QuestPreset::ReadJson(const SettingsReader& reader) {
  reader.Member("LocalizationKey", LocalizationKeyJson);
  // The minimum is 1 here, while a reward's Count may be 0.
  reader.Member("TargetCount", TargetCountJson, engine::AtLeast(1));
  reader.Member("Reward", RewardPresetJson);
  reader.Member("Prerequisites", PrerequisitePresetsJson);
  reader.Member("Goals", GoalsJson);
}

void QuestsContainer::ReadJson(const SettingsReader& reader) {
  BaseExternalSettingsContainer::ReadJson(reader);
  reader.Member("Configs", QuestPresetsJson);
}

// An unset "Configs" throws here too; false means only that the presets are present and lack this
// id.
bool QuestsContainer::ContainsQuest(const std::string& questId) const { return QuestPresets().contains(questId); }

const QuestPreset& QuestsContainer::GetQuestPreset(const std::string& questId) const {
  const auto& presets = QuestPresets();
  const auto found = presets.find(questId);
  if (found == presets.end()) throw ExternalSettingsException("Can not get preset for quest id: " + questId);
  // The reference points into the container's own map, so it must not outlive the container or a
  // replacement of its presets.
  return found->second;
}

}  // namespace quillmoor::settings
