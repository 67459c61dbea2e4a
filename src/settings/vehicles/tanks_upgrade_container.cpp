/*
 * Looks up tank prices by id and experience records by level, throwing ExternalSettingsException
 * for an absent key and returning references into the container's own maps.
 */
#include "settings/vehicles/tanks_upgrade_container.h"

#include <algorithm>

namespace quillmoor::settings {

const TankUpgradePriceConfigs& TanksUpgradeContainer::GetConfigsByTankId(std::string_view tankId) const {
  const auto& configs = Configs();
  // The map compares std::string keys only, so the view is copied into a string for the search.
  const auto found = configs.find(std::string(tankId));
  if (found == configs.end()) throw ExternalSettingsException("Can not get configs for tank " + std::string(tankId));
  return found->second;
}

int TankUpgradeExperienceContainer::MaxExperience() const {
  const auto& configs = Configs();
  if (configs.empty()) throw ExternalSettingsException("Can not get max experience of an empty experience table");
  // Starts from a real entry, which is why the empty table is refused first.
  int max = configs.begin()->second.Experience();
  for (const auto& [level, config] : configs) max = std::max(max, config.Experience());
  return max;
}

const TankUpgradeExperienceConfig& TankUpgradeExperienceContainer::GetConfigByLevel(int level) const {
  const auto& configs = Configs();
  const auto found = configs.find(level);
  if (found == configs.end()) {
    throw ExternalSettingsException("Can not get experience config for level " + std::to_string(level));
  }
  return found->second;
}

}  // namespace quillmoor::settings
