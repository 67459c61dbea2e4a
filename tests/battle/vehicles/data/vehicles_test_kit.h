#pragma once
// Shared pieces of the vehicle data tests: the built-in settings loaded once, a settings source
// whose weapon cooldowns are set in code, and weapon records.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/vehicles/data/inventory_weapon.h"
#include "battle/weapons/core/weapon_records.h"
#include "framework/container/service_container.h"
#include "settings/service/external_game_settings_service.h"

namespace quillmoor::vehicles::testkit {

// The game's own settings texts, loaded the way start-up loads them.
inline settings::ExternalGameSettingsService& BuiltInSettings() {
  static auto* service = [] {
    auto* loaded = new settings::ExternalGameSettingsService(std::filesystem::path(QM_CONTENT_DIR));
    framework::ServiceContainer container;
    loaded->InitializeService(
        container, [] {}, [](framework::IInitializableService*, framework::InitializationStatus) {});
    return loaded;
  }();
  return *service;
}

// Weapon configs by id, set in code; everything else of the service stays unloaded.
class CooldownSettings final : public settings::ExternalGameSettingsService {
 public:
  // Common pair first, then the random insanity pair.
  void Add(const std::string& id, int start, int shot, int insanityStart = 0, int insanityShot = 0) {
    auto& record = configs_[id] = settings::ExternalWeaponConfig{};
    record.MaxLevelJson = 10;
    record.CommonStartCooldownJson = start;
    record.CommonShotCooldownJson = shot;
    record.RandomInsanityStartCooldownJson = insanityStart;
    record.RandomInsanityShotCooldownJson = insanityShot;
  }
  const settings::ExternalWeaponConfig& GetWeaponConfig(const std::string& weaponId, bool) override {
    auto found = configs_.find(weaponId);
    if (found == configs_.end())
      throw settings::ExternalSettingsException("Config for weapon '" + weaponId + "' not found.");
    return found->second;
  }

 private:
  std::map<std::string, settings::ExternalWeaponConfig> configs_;
};

inline std::shared_ptr<weapons::WeaponData> MakeWeaponData(const std::string& id,
                                                           settings::IExternalGameSettingsService* service,
                                                           int level = 1) {
  auto config = std::make_shared<weapons::WeaponConfig>(id, "weapons/" + id, "", "");
  config->SetSettingsService(service);
  auto data = std::make_shared<weapons::WeaponData>(config, nullptr, nullptr);
  data->CurrentLevel = level;
  return data;
}

inline InventoryWeaponList MakeWeapons(const std::vector<std::string>& ids,
                                       settings::IExternalGameSettingsService* service,
                                       settings::GameMode mode = settings::GameMode::Common) {
  InventoryWeaponList weapons;
  for (const auto& id : ids) {
    weapons.push_back(std::make_shared<InventoryWeapon>(MakeWeaponData(id, service), false, mode));
  }
  return weapons;
}

inline InventoryWeaponPtr MakeBoxWeapon(const std::string& id, settings::IExternalGameSettingsService* service) {
  return std::make_shared<InventoryWeapon>(MakeWeaponData(id, service), true, settings::GameMode::Common);
}

}  // namespace quillmoor::vehicles::testkit
