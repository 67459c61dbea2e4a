/*
 * Checks a weapon id for blanks and looks up the weapon's remote config, keeping its address until
 * SetSettingsService is called.
 */
#include "battle/weapons/core/weapon_records.h"

#include <algorithm>
#include <cctype>

#include "battle/weapons/core/weapon_exceptions.h"
#include "settings/service/external_game_settings_service_interface.h"

namespace quillmoor::weapons {

bool WeaponConfig::IsIdInvalid() const noexcept {
  // The cast is needed because isspace is undefined for negative values: with a signed char the
  // byte 0xC3 would arrive as -61.
  return id_.empty() ||
         std::any_of(id_.begin(), id_.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

const settings::ExternalWeaponConfig& WeaponConfig::ExternalConfig() const {
  if (external_config_ == nullptr) {
    if (settings_service_ == nullptr) throw WeaponDataException("Weapon config '" + id_ + "' has no settings service");
    // If the lookup throws, the cache stays null and the next call tries again.
    external_config_ = &settings_service_->GetWeaponConfig(id_, use_dev_settings_);
  }
  return *external_config_;
}

std::vector<settings::RarityBonusData> WeaponConfig::RarityBonuses() const {
  const auto& bonuses = ExternalConfig().RarityBonuses();
  return bonuses ? *bonuses : std::vector<settings::RarityBonusData>{};
}

}  // namespace quillmoor::weapons
