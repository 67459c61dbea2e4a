#pragma once
// A weapon as the garage and the vehicles know it: its garage record (one per weapon id), its
// assets (the gameplay template) and the record a vehicle carries. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/weapons/core/weapon_bonus.h"
#include "engine/core/object.h"
#include "foundation/assets/asset_link.h"
#include "settings/weapons/weapon_configs_container.h"

namespace quillmoor::engine {
class GameObject;
}
namespace quillmoor::settings {
class IExternalGameSettingsService;
}

namespace quillmoor::weapons {

// The weapon's assets: its gameplay template.
class WeaponAssets : public engine::Object {
 public:
  static constexpr const char* DefaultFileName = "Weapon_Assets";
  WeaponAssets() : engine::Object(DefaultFileName) {}
  explicit WeaponAssets(std::shared_ptr<engine::GameObject> gameplayWeaponTemplate)
      : engine::Object(DefaultFileName), gameplay_weapon_template_(std::move(gameplayWeaponTemplate)) {}
  const std::shared_ptr<engine::GameObject>& GameplayWeaponTemplate() const noexcept {
    return gameplay_weapon_template_;
  }

 private:
  std::shared_ptr<engine::GameObject> gameplay_weapon_template_;
};

// The garage record of one weapon id. The remote config is fetched through the settings service
// on first use and kept.
class WeaponConfig {
 public:
  WeaponConfig(std::string id, std::string nameLocalizationKey, std::string assetsLinkGuid,
               std::string guiAssetsLinkGuid, bool useDevSettings = false)
      : id_(std::move(id)),
        name_localization_key_(std::move(nameLocalizationKey)),
        assets_link_(std::move(assetsLinkGuid)),
        gui_assets_link_(std::move(guiAssetsLinkGuid)),
        use_dev_settings_(useDevSettings) {}
  WeaponConfig(const WeaponConfig&) = delete;
  WeaponConfig& operator=(const WeaponConfig&) = delete;

  const std::string& Id() const noexcept { return id_; }
  const std::string& Key() const noexcept { return id_; }
  const std::string& NameLocalizationKey() const noexcept { return name_localization_key_; }
  foundation::AssetLink& AssetsLink() noexcept { return assets_link_; }
  foundation::AssetLink& GuiAssetsLink() noexcept { return gui_assets_link_; }
  bool UseDevSettings() const noexcept { return use_dev_settings_; }
  // Empty, or holding a blank.
  bool IsIdInvalid() const noexcept;

  // The service the remote config comes from (borrowed). The config is looked up again: a service
  // that starts again rebuilds its records.
  void SetSettingsService(settings::IExternalGameSettingsService* service) noexcept {
    settings_service_ = service;
    external_config_ = nullptr;
  }
  // Throws WeaponDataException without a settings service; the service's own failure for an
  // unknown id.
  const settings::ExternalWeaponConfig& ExternalConfig() const;
  int MaxLevel() const { return ExternalConfig().MaxLevel(); }
  int CommonStartCooldown() const { return ExternalConfig().CommonStartCooldown(); }
  int CommonShotCooldown() const { return ExternalConfig().CommonShotCooldown(); }
  int RandomInsanityStartCooldown() const { return ExternalConfig().RandomInsanityStartCooldown(); }
  int RandomInsanityShotCooldown() const { return ExternalConfig().RandomInsanityShotCooldown(); }
  const std::string& MotionType() const { return ExternalConfig().MotionType(); }
  // Empty when the config has none.
  std::vector<settings::RarityBonusData> RarityBonuses() const;

 private:
  std::string id_;
  std::string name_localization_key_;
  foundation::AssetLink assets_link_;
  foundation::AssetLink gui_assets_link_;
  bool use_dev_settings_;
  settings::IExternalGameSettingsService* settings_service_ = nullptr;
  mutable const settings::ExternalWeaponConfig* external_config_ = nullptr;
};

// A weapon as a vehicle carries it.
class WeaponData {
 public:
  WeaponData(std::shared_ptr<WeaponConfig> config, std::shared_ptr<WeaponAssets> assets,
             std::shared_ptr<engine::Object> guiAssets)
      : config_(std::move(config)), assets_(std::move(assets)), gui_assets_(std::move(guiAssets)) {}

  const std::shared_ptr<WeaponConfig>& Config() const noexcept { return config_; }
  const std::shared_ptr<WeaponAssets>& Assets() const noexcept { return assets_; }
  const std::shared_ptr<engine::Object>& GuiAssets() const noexcept { return gui_assets_; }

  std::int32_t CurrentLevel = 1;
  std::int32_t CurrentRarity = 1;
  std::shared_ptr<const IWeaponBonus> WeaponBonus;
  std::optional<float> DamageMultiplier;

 private:
  std::shared_ptr<WeaponConfig> config_;
  std::shared_ptr<WeaponAssets> assets_;
  std::shared_ptr<engine::Object> gui_assets_;
};

}  // namespace quillmoor::weapons
