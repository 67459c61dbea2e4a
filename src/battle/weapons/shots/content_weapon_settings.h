#pragma once
// The weapon settings and configs of the built-in balance texts (settings/Balance/WeaponSettings.json
// and WeaponConfigs.json under a content root), for a battle ground that runs without the game's
// start-up (the shot range, tests). Everything but the two weapon look-ups stays unloaded. Main
// thread only.

#include <filesystem>
#include <memory>
#include <string>

#include "settings/service/external_game_settings_service.h"
#include "settings/weapons/weapon_configs_container.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {

class ContentWeaponSettings final : public settings::ExternalGameSettingsService {
 public:
  // Reads both texts now; an absent or invalid text throws settings::ExternalSettingsException
  // naming the file.
  explicit ContentWeaponSettings(const std::filesystem::path& contentRoot);

  // An unknown id throws settings::ExternalSettingsException; developer settings are the same.
  const settings::ExternalWeaponSettings& GetWeaponSettings(const std::string& weaponId, bool useDevSettings) override;
  const settings::ExternalWeaponConfig& GetWeaponConfig(const std::string& weaponId, bool useDevSettings) override;

 private:
  std::shared_ptr<settings::WeaponSettingsContainer> settings_;
  std::shared_ptr<settings::WeaponConfigsContainer> configs_;
};

}  // namespace quillmoor::weapons
