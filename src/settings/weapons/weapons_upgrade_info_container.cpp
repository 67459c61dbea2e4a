/*
 * Finds a weapon's upgrade figures in two steps, by weapon id and then by level; an unknown weapon
 * throws, while an unknown level gives nullptr.
 */
#include "settings/weapons/weapons_upgrade_info_container.h"

namespace quillmoor::settings {

const WeaponUpgradeInfoConfig* WeaponUpgradeInfoConfigsContainer::GetConfigByWeaponLevel(int weaponLevel) const {
  const auto& configs = Configs();
  const auto found = configs.find(weaponLevel);
  return found == configs.end() ? nullptr : &found->second;
}

const WeaponUpgradeInfoConfigsContainer& WeaponsUpgradeInfoContainer::GetConfigsByWeaponId(
    std::string_view weaponId) const {
  const auto& configs = Config();
  // The map compares std::string keys, so the view is copied into one first.
  const auto found = configs.find(std::string(weaponId));
  if (found == configs.end())
    throw ExternalSettingsException("Can not get configs for weapon " + std::string(weaponId));
  return found->second;
}

}  // namespace quillmoor::settings
