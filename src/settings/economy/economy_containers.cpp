/*
 * Finds single economy records by map key, by array position or by scanning for an id. Each lookup
 * first goes through its container's accessor, so a collection that was not read is reported there
 * and not as an absent entry. Results refer to records inside the container and must not outlive
 * them. An absent price yields nullptr, while the other lookups throw.
 */
#include <stdexcept>
#include <string>

#include "settings/economy/commanders_upgrade_container.h"
#include "settings/economy/equipment_configs_container.h"
#include "settings/economy/upgrade_multiplier_container.h"
#include "settings/economy/upgrade_prices_container.h"
#include "settings/economy/upgrade_rarity_configs_container.h"

namespace quillmoor::settings {

// Matches the exact key, with no fallback to a neighbouring step: with keys 1 and 3, progress 2
// throws.
const UpgradeMultiplierConfig& UpgradeMultiplierContainer::GetUpgradeMultiplierConfig(int upgradeProgress) const {
  const auto& multipliers = UpgradeMultipliers();
  const auto found = multipliers.find(upgradeProgress);
  if (found == multipliers.end()) {
    throw ExternalSettingsException("Can not get upgrade multiplier for progress " + std::to_string(upgradeProgress));
  }
  return found->second;
}

// A level without a price is an ordinary outcome, so callers must test the pointer before using
// it.
const UpgradePriceConfig* UpgradePricesContainer::GetConfigByLevel(int level) const {
  const auto& configs = UpgradeConfigs();
  const auto found = configs.find(level);
  return found == configs.end() ? nullptr : &found->second;
}

const UpgradeRarityConfig& UpgradeRarityConfigsContainer::GetConfigByRarity(TankRarity rarity) const {
  const auto& configs = RarityConfigs();
  const auto number = engine::EnumUnderlying(rarity);
  // None has no entry; without this it would index position -1.
  if (number < engine::EnumUnderlying(TankRarity::Common)) {
    throw ExternalSettingsException("Can not get rarity config for rarity " + engine::EnumToString(rarity));
  }
  // Common is 1 and maps to index 0. With four configs, rarity 4 reads index 3, while rarity 5
  // gives index 4 and is rejected by the size check. Subtracting only after the lower check keeps
  // the unsigned cast from wrapping.
  const auto index = static_cast<std::size_t>(number - 1);
  if (index >= configs.size()) {
    throw std::out_of_range("Rarity " + engine::EnumToString(rarity) + " is beyond the " +
                            std::to_string(configs.size()) + " rarity configs");
  }
  return configs[index];
}

const ExternalEquipmentConfig& EquipmentConfigsContainer::GetConfig(std::string_view equipmentId) const {
  // Reading Id() on a record that has none raises the missing-member error, if the scan reaches
  // that record before a match.
  for (const auto& config : Configs()) {
    if (config.Id() == equipmentId) return config;
  }
  throw ExternalSettingsException("Can not found equipment config : " + std::string(equipmentId));
}

const CommanderUpgradeConfig& CommandersUpgradeContainer::GetConfigByCommanderLevel(int commanderLevel) const {
  const auto& configs = Configs();
  const auto found = configs.find(commanderLevel);
  if (found == configs.end()) {
    throw ExternalSettingsException("Can not get config for commander level " + std::to_string(commanderLevel));
  }
  return found->second;
}

}  // namespace quillmoor::settings
