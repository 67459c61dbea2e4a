#pragma once
// The garage's vehicle configs: what a vehicle is by id. Authored fields come from the garage's
// config storage; most numbers come from the JSON game settings, looked up on first use and kept
// for the life of the config object. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/vehicles/data/vehicle_enums.h"
#include "battle/vehicles/data/vehicle_weapon_info.h"
#include "foundation/assets/asset_link.h"
#include "settings/vehicles/vehicle_configs.h"
#include "battle/vehicles/entities/vehicle_creation_data.h"

namespace quillmoor::settings {
class IExternalGameSettingsService;
}

namespace quillmoor::vehicles {

class IAiBehaviour;
class VehicleSoundConfig;
struct AiBehaviourParameters;

class IVehicleConfig : public vehicles::IPowerCalculateConfig {
 public:
  virtual const std::string& Key() const = 0;
  virtual const std::string& NameLocalizationKey() const = 0;
  virtual const std::vector<TankWeaponInfo>& Weapons() const = 0;
  virtual const std::vector<TankWeaponSlotInfo>& Slots() const = 0;
  virtual const std::vector<std::string>& AllSkinIds() const = 0;
  virtual std::vector<std::string> AllWeaponIds() const = 0;
  virtual std::vector<std::string> DefaultWeaponIds() const = 0;
  virtual float Speed() const = 0;
  virtual float StartFuelAmount() const = 0;
  virtual int FuelIndicatorCount() const = 0;
  virtual float FuelReductionRatio() const = 0;
  virtual settings::TankType TankType() const = 0;
  virtual settings::VehicleType VehicleType() const = 0;
  virtual settings::TankRarity Rarity() const = 0;
  virtual int MinLevel() const = 0;
  virtual int MaxLevel() const = 0;
  virtual vehicles::InventoryType InventoryType() const = 0;
  // The computer opponent's behaviour for a vehicle of this config; null when it gives none.
  virtual std::shared_ptr<IAiBehaviour> GetAiBehaviour(const AiBehaviourParameters& parameters) const = 0;
  virtual bool HasMutualTeamDamage() const = 0;
  virtual const settings::ExternalVehicleConfig& ExternalConfig() const = 0;
  virtual const std::shared_ptr<VehicleSoundConfig>& SoundConfig() const = 0;
  virtual const std::optional<std::vector<settings::LevelBonusData>>& CommanderLevelBonuses() const = 0;
  virtual bool IsWrongInventoryType(vehicles::InventoryType type) const = 0;
};

// The authored fields every vehicle config shares, in authored order.
struct VehicleConfigFields {
  std::string id;
  std::string nameLocalizationKey;
  std::vector<std::string> availableSkinIds;
  std::vector<TankWeaponInfo> weaponsInfo;
  std::vector<TankWeaponSlotInfo> slotsInfo;
  bool useDevSettings = false;
  std::shared_ptr<VehicleSoundConfig> soundConfig;

  // Members of the same names; missing ones keep their defaults. "soundConfig" names a vehicle sound
  // config (throws device::SoundException when it cannot be read).
  static VehicleConfigFields FromJson(const nlohmann::json& json);
};

// Shared inventory-type rule of the tank configs. A type is wrong when it is None, or Cooldown
// with more default weapons than a cooldown inventory accepts.
bool IsWrongInventoryTypeFor(InventoryType type, std::size_t defaultWeaponCount);
// Throws VehicleDataException "Wrong inventory type was set" for a wrong authored type; a
// developer override that is not wrong for the config wins.
InventoryType ResolveInventoryType(InventoryType authored, std::size_t defaultWeaponCount);

class VehicleConfig : public IVehicleConfig {
 public:
  explicit VehicleConfig(VehicleConfigFields fields) : fields_(std::move(fields)) {}

  const std::string& Id() const override { return fields_.id; }
  const std::string& Key() const override { return fields_.id; }
  const std::string& NameLocalizationKey() const override { return fields_.nameLocalizationKey; }
  const std::vector<std::string>& AllSkinIds() const override { return fields_.availableSkinIds; }
  const std::vector<TankWeaponInfo>& Weapons() const override { return fields_.weaponsInfo; }
  const std::vector<TankWeaponSlotInfo>& Slots() const override { return fields_.slotsInfo; }
  std::vector<std::string> AllWeaponIds() const override;
  std::vector<std::string> DefaultWeaponIds() const override;
  bool UseDevSettings() const noexcept { return fields_.useDevSettings; }
  const std::shared_ptr<VehicleSoundConfig>& SoundConfig() const override { return fields_.soundConfig; }
  bool HasMutualTeamDamage() const override { return false; }
  // Empty, or holding a space.
  bool IsIdInvalid() const noexcept { return fields_.id.empty() || fields_.id.find(' ') != std::string::npos; }
  // The first entry of that id, or null.
  const TankWeaponInfo* GetWeaponInfoById(const std::string& weaponId) const;

 protected:
  VehicleConfigFields fields_;
};

struct TankConfigAssets {
  std::string tankCardAssetLink;
  std::string tankUpgradeAssetLink;
  std::string tankGraveAssetLink;
  std::string tankLockedAssetLink;
};

class TankConfig : public VehicleConfig {
 public:
  TankConfig(VehicleConfigFields fields, const TankConfigAssets& assets, vehicles::InventoryType inventoryType);
  // The shared fields plus "tankCardAssetLink", "tankUpgradeAssetLink", "tankGraveAssetLink",
  // "tankLockedAssetLink" (GUIDs) and "inventoryType" (name or number).
  static std::shared_ptr<TankConfig> FromJson(const nlohmann::json& json);

  // The service the remote record comes from (borrowed). The record is looked up again: a service
  // that starts again (a second game start in one process) rebuilds its records.
  void SetSettingsService(settings::IExternalGameSettingsService* service) noexcept {
    settings_service_ = service;
    external_tank_config_ = nullptr;
  }
  // Throws VehicleDataException without a settings service; the service's failure for an unknown id.
  const settings::ExternalTankConfig& ExternalTankConfig() const;
  const settings::ExternalVehicleConfig& ExternalConfig() const override { return ExternalTankConfig(); }

  float Speed() const override { return ExternalTankConfig().Speed(); }
  float StartFuelAmount() const override { return ExternalTankConfig().StartFuelAmount(); }
  int FuelIndicatorCount() const override { return ExternalTankConfig().FuelIndicatorCount(); }
  float FuelReductionRatio() const override { return ExternalTankConfig().FuelReductionRatio(); }
  settings::TankType TankType() const override { return ExternalTankConfig().TankType(); }
  settings::TankRarity Rarity() const override { return ExternalTankConfig().Rarity(); }
  int MaxLevel() const override { return ExternalTankConfig().MaxLevel(); }
  int MinRankForAvailability() const { return ExternalTankConfig().MinRankForAvailability(); }
  int BaseTankHealth() const override { return ExternalTankConfig().BaseTankHealth(); }
  int BaseCommanderHealth() const override { return ExternalTankConfig().BaseCommanderHealth(); }
  int BaseTankDamage() const override { return ExternalTankConfig().BaseTankDamage(); }
  int BaseCommanderDamage() const override { return ExternalTankConfig().BaseCommanderDamage(); }
  float ArmorMultiplier() const override { return ExternalTankConfig().ArmorMultiplier(); }
  const std::optional<std::vector<settings::LevelBonusData>>& CommanderLevelBonuses() const override {
    return ExternalTankConfig().CommanderLevelBonuses();
  }
  settings::VehicleType VehicleType() const override { return settings::VehicleType::Tank; }
  int MinLevel() const override { return 1; }
  // A new TankAiBehaviour.
  std::shared_ptr<IAiBehaviour> GetAiBehaviour(const AiBehaviourParameters& parameters) const override;

  foundation::AssetLink& TankCardAssets() noexcept { return tank_card_asset_link_; }
  foundation::AssetLink& TankUpgradeAssetLink() noexcept { return tank_upgrade_asset_link_; }
  foundation::AssetLink& GraveAssetLink() noexcept { return tank_grave_asset_link_; }
  foundation::AssetLink& LockedAssetLink() noexcept { return tank_locked_asset_link_; }

  vehicles::InventoryType InventoryType() const override;
  bool IsWrongInventoryType(vehicles::InventoryType type) const override;
  // The rule for the authored type.
  bool IsWrongInventory() const { return IsWrongInventoryType(inventory_type_); }

 private:
  foundation::AssetLink tank_card_asset_link_;
  foundation::AssetLink tank_upgrade_asset_link_;
  foundation::AssetLink tank_grave_asset_link_;
  foundation::AssetLink tank_locked_asset_link_;
  vehicles::InventoryType inventory_type_;
  settings::IExternalGameSettingsService* settings_service_ = nullptr;
  mutable const settings::ExternalTankConfig* external_tank_config_ = nullptr;
};

}  // namespace quillmoor::vehicles
