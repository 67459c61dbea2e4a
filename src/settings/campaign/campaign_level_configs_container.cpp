/*
 * Loads the stage settings of campaign and competition and answers lookups by stage number. Each
 * container reads its map, and every record in that map then reads its own members through the
 * same reader. Range and type errors stop the load, while absent members are noticed only on
 * access. A missing campaign stage is an error, but a missing competition stage is a normal
 * answer.
 */
#include "settings/campaign/campaign_level_configs_container.h"

#include "engine/core/format.h"

namespace quillmoor::settings {

void LocationPreset::ReadJson(const SettingsReader& reader) {
  reader.Member("Terrain", TerrainJson);
  reader.Member("ColorScheme", ColorSchemeJson);
  reader.Member(kHasWindProperty, HasWindJson);
}

void EnemyTankPreset::ReadJson(const SettingsReader& reader) {
  reader.Member("TankId", IdJson);
  reader.Member("TankSkinId", SkinIdJson);
  reader.Member("Count", CountJson, engine::kNonNegative);
  // The JSON name differs from the C++ one: "Star" fills the value that Promotion() returns.
  reader.Member("Star", PromotionJson, engine::kNonNegative);
  // Level starts at 1, so a 0 here fails the load, though the neighbouring numbers accept it.
  reader.Member("Level", LevelJson, engine::AtLeast(1));
  reader.Member("AiLevel", AiLevelJson, engine::kNonNegative);
  reader.Member("CommanderLevel", CommanderLevelJson, engine::kNonNegative);
  reader.Member("Rank", RankJson, engine::kNonNegative);
  reader.Member("HpMultiplier", HealthMultiplierJson, engine::kNonNegative);
  reader.Member("DamageMultiplier", DamageMultiplierJson, engine::kNonNegative);
  reader.Member("ArmorMultiplier", ArmorMultiplierJson, engine::kNonNegative);
}

int CampaignLevelConfig::TryGetMedals(LevelResultType result) const {
  // Without "Medals" the call throws, but a result missing from it counts as 0: if only one result
  // is listed, with 3, any other gives 0.
  if (!MedalsJson) throw ExternalSettingsException("rewardByResult is null");
  const int* count = MedalsJson->Find(result);
  return count ? *count : 0;
}

void CampaignLevelConfig::ReadJson(const SettingsReader& reader) {
  reader.Member("Medals", MedalsJson, engine::kNonNegative);
  reader.Member("Location", LocationJson);
  reader.Member("Rewards", RewardsJson);
  reader.Member("Tanks", EnemiesJson);
  reader.Member("HasDrones", HasDronesJson);
}

const CampaignLevelConfig& CampaignLevelConfigsContainer::GetLevelConfig(int stage) const {
  const auto& configs = LevelConfigs();
  const auto found = configs.find(stage);
  if (found == configs.end()) {
    throw ExternalSettingsException(engine::Format("Level config for stage {0} not found", stage));
  }
  return found->second;
}

int CampaignLevelConfigsContainer::MaxLevelIndex() const {
  const auto& configs = LevelConfigs();
  // This check must come before rbegin(), which may not be dereferenced on an empty map.
  if (configs.empty()) throw ExternalSettingsException("No campaign level configs found");
  // std::map keeps its keys ascending, so the last entry has the largest: stages 0, 1 and 5 give
  // 5, not the count 3.
  return configs.rbegin()->first;
}

void CampaignLevelConfigsContainer::ReadJson(const SettingsReader& reader) {
  BaseExternalSettingsContainer::ReadJson(reader);
  reader.Member("Configs", LevelConfigsJson, KeysIn{engine::kNonNegative});  // by stage
}

void CompetitionLevelConfig::ReadJson(const SettingsReader& reader) { reader.Member("Rewards", RewardsJson); }

const CompetitionLevelConfig* CompetitionLevelConfigsContainer::TryGetLevelConfig(int stage) const {
  const auto& configs = LevelConfigs();
  const auto found = configs.find(stage);
  // The pointer refers to the map's own entry. An absent "Configs" still throws in LevelConfigs()
  // above.
  return found == configs.end() ? nullptr : &found->second;
}

void CompetitionLevelConfigsContainer::ReadJson(const SettingsReader& reader) {
  BaseExternalSettingsContainer::ReadJson(reader);
  reader.Member("Configs", LevelConfigsJson, KeysIn{engine::kNonNegative});  // by stage
}

}  // namespace quillmoor::settings
