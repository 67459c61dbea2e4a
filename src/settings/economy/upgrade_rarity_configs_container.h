#pragma once
// Upgrade points and level caps by rarity, for weapons and equipment.

#include <optional>
#include <vector>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

class UpgradeRarityConfig {
 public:
  std::optional<int> PointsToUpgradeJson;  // "NeedScore"
  std::optional<int> MaxLevelJson;         // "MaxLevel"

  int PointsToUpgrade() const { return RequireMember(PointsToUpgradeJson, "PointsToUpgradeJson", kClass); }
  int MaxLevel() const { return RequireMember(MaxLevelJson, "MaxLevelJson", kClass); }

  void ReadJson(const SettingsReader& reader) {
    reader.Member("NeedScore", PointsToUpgradeJson);
    reader.Member("MaxLevel", MaxLevelJson);
  }

 private:
  static constexpr std::string_view kClass = "UpgradeRarityConfig";
};

class UpgradeRarityConfigsContainer : public BaseExternalSettingsContainer {
 public:
  std::optional<std::vector<UpgradeRarityConfig>> RarityConfigsJson;  // "Upgrades", first entry Common

  std::string_view TypeName() const override { return "UpgradeRarityConfigsContainer"; }

  const std::vector<UpgradeRarityConfig>& RarityConfigs() const {
    return RequireMember(RarityConfigsJson, "RarityConfigsJson", "UpgradeRarityConfigsContainer");
  }

  // The entry at position rarity - 1. None (or any value below Common) throws
  // ExternalSettingsException "Can not get rarity config for rarity {0}"; a rarity beyond the
  // array throws std::out_of_range.
  const UpgradeRarityConfig& GetConfigByRarity(TankRarity rarity) const;

  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Upgrades", RarityConfigsJson);
  }
};

}  // namespace quillmoor::settings
