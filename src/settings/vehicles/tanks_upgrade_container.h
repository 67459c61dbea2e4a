#pragma once
// Tank unlock prices, and two tank upgrade records that nothing loads.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "settings/conventions/settings_conventions.h"
#include "settings/economy/cards_and_coins_price.h"

namespace quillmoor::settings {

class TankUnlockConfig {
 public:
  std::optional<bool> UnlockedWithCardsJson;  // "UnlockWithCards"
  std::optional<int> CardsCountJson;          // "CardsCount"
  std::optional<int> GemsCountJson;           // "GemsCount", optional

  bool UnlockedWithCards() const { return RequireMember(UnlockedWithCardsJson, "UnlockedWithCardsJson", kClass); }
  int CardsCount() const { return RequireMember(CardsCountJson, "CardsCountJson", kClass); }
  const std::optional<int>& GemsCount() const { return GemsCountJson; }

  void ReadJson(const SettingsReader& reader) {
    reader.Member("UnlockWithCards", UnlockedWithCardsJson);
    reader.Member("CardsCount", CardsCountJson);
    reader.Member("GemsCount", GemsCountJson);
  }

 private:
  static constexpr std::string_view kClass = "TankUnlockConfig";
};

class TankUpgradePriceConfigs {
 public:
  std::optional<TankUnlockConfig> UnlockJson;  // "UnlockPrice"

  const TankUnlockConfig& Unlock() const { return RequireMember(UnlockJson, "UnlockJson", "TankUpgradePriceConfigs"); }
  const TankUnlockConfig& GetUnlockConfig() const { return Unlock(); }

  void ReadJson(const SettingsReader& reader) { reader.Member("UnlockPrice", UnlockJson); }
};

class TanksUpgradeContainer : public BaseExternalSettingsContainer {
 public:
  std::optional<std::map<std::string, TankUpgradePriceConfigs>> ConfigsJson;  // "PriceConfig"

  std::string_view TypeName() const override { return "TanksUpgradeContainer"; }

  const std::map<std::string, TankUpgradePriceConfigs>& Configs() const {
    return RequireMember(ConfigsJson, "ConfigsJson", "TanksUpgradeContainer");
  }

  // Throws "Can not get configs for tank " + tankId for an absent tank.
  const TankUpgradePriceConfigs& GetConfigsByTankId(std::string_view tankId) const;

  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("PriceConfig", ConfigsJson);
  }
};

// Not loaded by any group.
using TankUpgradeConfig = CardsAndCoinsPrice<"TankUpgradeConfig">;

class TankUpgradeExperienceConfig {
 public:
  std::optional<int> ExperienceJson;  // "Exp"

  int Experience() const { return RequireMember(ExperienceJson, "ExperienceJson", "TankUpgradeExperienceConfig"); }

  void ReadJson(const SettingsReader& reader) { reader.Member("Exp", ExperienceJson, engine::kNonNegative); }
};

// Not loaded by any group.
class TankUpgradeExperienceContainer : public BaseExternalSettingsContainer {
 public:
  std::optional<std::map<int, TankUpgradeExperienceConfig>> ConfigsJson;  // "Upgrades"

  std::string_view TypeName() const override { return "TankUpgradeExperienceContainer"; }

  const std::map<int, TankUpgradeExperienceConfig>& Configs() const {
    return RequireMember(ConfigsJson, "ConfigsJson", "TankUpgradeExperienceContainer");
  }

  // The largest Experience over all entries; no entries throws ExternalSettingsException.
  int MaxExperience() const;
  // Throws "Can not get experience config for level {0}" for an absent level.
  const TankUpgradeExperienceConfig& GetConfigByLevel(int level) const;

  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Upgrades", ConfigsJson, KeysIn{engine::kNonNegative});  // by level
  }
};

}  // namespace quillmoor::settings
