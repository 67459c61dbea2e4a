#pragma once
// Upgrade multipliers by progress step (commander level, tank promotion).

#include <map>
#include <optional>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

class UpgradeMultiplierConfig {
 public:
  std::optional<float> TotalPercentJson;  // "TotalPercent"

  float TotalPercent() const { return RequireMember(TotalPercentJson, "TotalPercentJson", "UpgradeMultiplierConfig"); }

  void ReadJson(const SettingsReader& reader) { reader.Member("TotalPercent", TotalPercentJson); }
};

class UpgradeMultiplierContainer : public BaseExternalSettingsContainer {
 public:
  std::optional<std::map<int, UpgradeMultiplierConfig>> UpgradeMultipliersJson;  // "Upgrades"

  std::string_view TypeName() const override { return "UpgradeMultiplierContainer"; }

  const std::map<int, UpgradeMultiplierConfig>& UpgradeMultipliers() const {
    return RequireMember(UpgradeMultipliersJson, "UpgradeMultipliers", "UpgradeMultiplierContainer");
  }

  // Throws "Can not get upgrade multiplier for progress {0}" for an absent step.
  const UpgradeMultiplierConfig& GetUpgradeMultiplierConfig(int upgradeProgress) const;

  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Upgrades", UpgradeMultipliersJson);
  }
};

}  // namespace quillmoor::settings
