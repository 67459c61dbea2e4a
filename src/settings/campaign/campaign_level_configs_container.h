#pragma once
// Campaign stages (location, enemy line-up, prize, medals by result) and the prizes of the
// competition stages, both keyed by stage index.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/conventions/settings_conventions.h"
#include "settings/levels/level_reward.h"
#include "settings/rewards/enum_keyed_map.h"
#include "settings/rewards/game_mode.h"

namespace quillmoor::settings {

// Medals by battle result: a JSON object keyed by result names. A key that names no result
// fails the whole text, as any value that does not fit.
class RewardByResult : public EnumKeyedMap<LevelResultType, int> {};

class LocationPreset {
 public:
  static constexpr std::string_view kClassName = "LocationPreset";
  // Stored texts carry the wind under this name, trailing space included; "HasWind" without it
  // leaves the member unset.
  static constexpr std::string_view kHasWindProperty = "HasWind ";

  std::optional<std::string> TerrainJson;      // "Terrain"
  std::optional<std::string> ColorSchemeJson;  // "ColorScheme"
  std::optional<bool> HasWindJson;             // "HasWind "

  const std::string& Terrain() const { return RequireMember(TerrainJson, "TerrainJson", kClassName); }
  const std::string& ColorScheme() const { return RequireMember(ColorSchemeJson, "ColorSchemeJson", kClassName); }
  bool HasWind() const { return RequireMember(HasWindJson, "HasWindJson", kClassName); }

  void ReadJson(const SettingsReader& reader);
};

class EnemyTankPreset {
 public:
  static constexpr std::string_view kClassName = "EnemyTankPreset";

  std::optional<std::string> IdJson;          // "TankId"
  std::optional<std::string> SkinIdJson;      // "TankSkinId", optional
  std::optional<int> CountJson;               // "Count"
  std::optional<int> PromotionJson;           // "Star"
  std::optional<int> LevelJson;               // "Level"
  std::optional<int> AiLevelJson;             // "AiLevel"
  std::optional<int> CommanderLevelJson;      // "CommanderLevel"
  std::optional<int> RankJson;                // "Rank"
  std::optional<float> HealthMultiplierJson;  // "HpMultiplier", optional
  std::optional<float> DamageMultiplierJson;  // "DamageMultiplier", optional
  std::optional<float> ArmorMultiplierJson;   // "ArmorMultiplier", optional

  // A tank id, or the id of a custom vehicle such as a fort when no tank has it.
  const std::string& Id() const { return RequireMember(IdJson, "IdJson", kClassName); }
  // Null or empty means the tank's first skin.
  const std::optional<std::string>& SkinId() const { return SkinIdJson; }
  int Count() const { return RequireMember(CountJson, "CountJson", kClassName); }
  int Promotion() const { return RequireMember(PromotionJson, "PromotionJson", kClassName); }
  int Level() const { return RequireMember(LevelJson, "LevelJson", kClassName); }
  int AiDifficulty() const { return RequireMember(AiLevelJson, "AiLevelJson", kClassName); }
  int CommanderLevel() const { return RequireMember(CommanderLevelJson, "CommanderLevelJson", kClassName); }
  int Rank() const { return RequireMember(RankJson, "RankJson", kClassName); }
  const std::optional<float>& HealthMultiplier() const { return HealthMultiplierJson; }
  const std::optional<float>& DamageMultiplier() const { return DamageMultiplierJson; }
  const std::optional<float>& ArmorMultiplier() const { return ArmorMultiplierJson; }

  void ReadJson(const SettingsReader& reader);
};

class CampaignLevelConfig {
 public:
  static constexpr std::string_view kClassName = "CampaignLevelConfig";

  std::optional<RewardByResult> MedalsJson;                 // "Medals", optional
  std::optional<LocationPreset> LocationJson;               // "Location"
  std::optional<std::vector<LevelReward>> RewardsJson;      // "Rewards"
  std::optional<std::vector<EnemyTankPreset>> EnemiesJson;  // "Tanks"
  std::optional<bool> HasDronesJson;                        // "HasDrones", optional

  // Null when "Medals" is absent.
  const RewardByResult* Medals() const { return MedalsJson ? &*MedalsJson : nullptr; }
  const LocationPreset& Location() const { return RequireMember(LocationJson, "LocationJson", kClassName); }
  const std::vector<LevelReward>& Rewards() const { return RequireMember(RewardsJson, "RewardsJson", kClassName); }
  const std::vector<EnemyTankPreset>& Enemies() const { return RequireMember(EnemiesJson, "EnemiesJson", kClassName); }
  // True: the stage always spawns the battlefield drones.
  bool HasDrones() const { return HasDronesJson.value_or(false); }

  // Medals for the result, 0 when "Medals" has none; throws "rewardByResult is null" without "Medals".
  int TryGetMedals(LevelResultType result) const;

  void ReadJson(const SettingsReader& reader);
};

class CampaignLevelConfigsContainer : public BaseExternalSettingsContainer {
 public:
  static constexpr std::string_view kClassName = "CampaignLevelConfigsContainer";

  std::optional<std::map<int, CampaignLevelConfig>> LevelConfigsJson;  // "Configs", by stage

  std::string_view TypeName() const override { return kClassName; }

  const std::map<int, CampaignLevelConfig>& LevelConfigs() const {
    return RequireMember(LevelConfigsJson, "LevelConfigsJson", kClassName);
  }
  // Throws "Level config for stage {0} not found".
  const CampaignLevelConfig& GetLevelConfig(int stage) const;
  // The largest stage key; an empty "Configs" throws "No campaign level configs found".
  int MaxLevelIndex() const;

  void ReadJson(const SettingsReader& reader) override;
};

class CompetitionLevelConfig {
 public:
  static constexpr std::string_view kClassName = "CompetitionLevelConfig";

  std::optional<std::vector<LevelReward>> RewardsJson;  // "Rewards"

  const std::vector<LevelReward>& Rewards() const { return RequireMember(RewardsJson, "RewardsJson", kClassName); }

  void ReadJson(const SettingsReader& reader);
};

class CompetitionLevelConfigsContainer : public BaseExternalSettingsContainer {
 public:
  static constexpr std::string_view kClassName = "CompetitionLevelConfigsContainer";

  std::optional<std::map<int, CompetitionLevelConfig>> LevelConfigsJson;  // "Configs", stages with a prize

  std::string_view TypeName() const override { return kClassName; }

  const std::map<int, CompetitionLevelConfig>& LevelConfigs() const {
    return RequireMember(LevelConfigsJson, "LevelConfigsJson", kClassName);
  }
  // The stage's config, or null when the stage has no prize.
  const CompetitionLevelConfig* TryGetLevelConfig(int stage) const;

  void ReadJson(const SettingsReader& reader) override;
};

}  // namespace quillmoor::settings
