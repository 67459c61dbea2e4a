#pragma once
// Coin prices of weapon and equipment upgrades by level.

#include <map>
#include <optional>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

class UpgradePriceConfig {
 public:
  std::optional<int> CoinsCountJson;  // "CoinsCount"

  int CoinsCount() const { return RequireMember(CoinsCountJson, "CoinsCountJson", "UpgradePriceConfig"); }

  void ReadJson(const SettingsReader& reader) { reader.Member("CoinsCount", CoinsCountJson); }
};

class UpgradePricesContainer : public BaseExternalSettingsContainer {
 public:
  std::optional<std::map<int, UpgradePriceConfig>> UpgradeConfigsJson;  // "Configs"

  std::string_view TypeName() const override { return "UpgradePricesContainer"; }

  const std::map<int, UpgradePriceConfig>& UpgradeConfigs() const {
    return RequireMember(UpgradeConfigsJson, "UpgradeConfigsJson", "UpgradePricesContainer");
  }

  // The level's price, or nullptr when the level has none (no price to pay or show).
  const UpgradePriceConfig* GetConfigByLevel(int level) const;

  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Configs", UpgradeConfigsJson);
  }
};

}  // namespace quillmoor::settings
