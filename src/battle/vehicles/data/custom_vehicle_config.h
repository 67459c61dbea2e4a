#pragma once
// The settings assets of the special vehicles that campaigns place. Each kind parses its own JSON
// settings container; a custom tank answers its numbers from its remote tank record.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/vehicles/data/tank_creation_data.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "settings/vehicles/custom_vehicle_config.h"

namespace quillmoor::engine {
class GameObject;
}
namespace quillmoor::teams {
class IWeaponsService;
}  // namespace quillmoor::teams

namespace quillmoor::vehicles {

class IVehiclesService;
class TankEntity;
class VehicleEntity;
class VehicleLoader;

struct VehicleCommonData;
struct VehicleInitializationData;
class VehicleData;

class CustomVehicleConfig : public settings::CustomVehicleConfig, public IVehicleConfig {
 public:
  static constexpr std::string_view NotImplementedMessage = "The method or operation is not implemented.";

  CustomVehicleConfig(VehicleConfigFields fields, std::shared_ptr<engine::GameObject> controllerTemplate,
                      std::string cardAssetLink);

  const std::string& Id() const override { return fields_.id; }
  const std::string& Key() const override { return fields_.id; }
  const std::string& NameLocalizationKey() const override { return fields_.nameLocalizationKey; }
  const std::vector<std::string>& AllSkinIds() const override { return fields_.availableSkinIds; }
  const std::vector<TankWeaponInfo>& Weapons() const override { return fields_.weaponsInfo; }
  // Custom vehicles have no slots: throws std::logic_error.
  const std::vector<TankWeaponSlotInfo>& Slots() const override;
  std::vector<std::string> AllWeaponIds() const override;
  std::vector<std::string> DefaultWeaponIds() const override;
  const TankWeaponInfo* GetWeaponInfoById(const std::string& weaponId) const;
  bool UseDevSettings() const noexcept { return fields_.useDevSettings; }
  const std::shared_ptr<VehicleSoundConfig>& SoundConfig() const override { return fields_.soundConfig; }
  const std::shared_ptr<engine::GameObject>& ControllerTemplate() const noexcept { return controller_template_; }
  foundation::AssetLink& CardAssets() noexcept { return card_asset_link_; }
  bool HasMutualTeamDamage() const override { return false; }
  // Only a space makes the id invalid; an empty id does not.
  bool IsIdInvalid() const noexcept { return fields_.id.find(' ') != std::string::npos; }

  int BaseTankHealth() const override { return ExternalConfig().BaseTankHealth(); }
  int BaseCommanderHealth() const override { return ExternalConfig().BaseCommanderHealth(); }
  int BaseTankDamage() const override { return ExternalConfig().BaseTankDamage(); }
  int BaseCommanderDamage() const override { return ExternalConfig().BaseCommanderDamage(); }
  float ArmorMultiplier() const override { return ExternalConfig().ArmorMultiplier(); }
  const std::optional<std::vector<settings::LevelBonusData>>& CommanderLevelBonuses() const override {
    return ExternalConfig().CommanderLevelBonuses();
  }

  // The service the remote record comes from (borrowed). A kind that keeps its record drops it: a
  // service that starts again (a second game start in one process) rebuilds its records.
  virtual void SetSettingsService(settings::IExternalGameSettingsService* service) noexcept {
    settings_service_ = service;
  }

  // The loader of the kind's data (id, skin, spawn place and facing from the creation data) and a
  // weapons loader. Services are borrowed.
  virtual std::shared_ptr<vehicles::VehicleLoader> GetVehicleLoader(
      std::shared_ptr<const VehicleCommonData> vehicleCommonData,
      std::shared_ptr<const vehicles::VehicleCreationData> creationData, vehicles::IVehiclesService* vehiclesService,
      teams::IWeaponsService* weaponsService, settings::IExternalGameSettingsService* settingsService) const = 0;
  // The kind's entity; data of another kind throws "Wrong data".
  virtual std::shared_ptr<vehicles::VehicleEntity> GetVehicleEntity(
      std::int32_t teamId, std::int32_t orderInTeam, const std::shared_ptr<VehicleData>& vehicleData,
      std::shared_ptr<const vehicles::VehicleCreationData> creationData,
      const VehicleInitializationData& initializationData) const = 0;
  // The creation data of the config's own kind, made from the matchmaking's overriding data.
  virtual std::shared_ptr<vehicles::VehicleCreationData> MakeCreationData(
      const vehicles::VehicleCreationData& overridingData) const = 0;

  // A new T with every field of the overriding data copied.
  template <class T>
  static std::shared_ptr<T> GetCreationData(const vehicles::VehicleCreationData& overridingData) {
    auto data = std::make_shared<T>();
    static_cast<vehicles::VehicleCreationData&>(*data) = overridingData;
    return data;
  }

 protected:
  // Throws VehicleDataException without a settings service.
  settings::IExternalGameSettingsService& SettingsService() const;

  VehicleConfigFields fields_;
  std::shared_ptr<engine::GameObject> controller_template_;
  foundation::AssetLink card_asset_link_;
  settings::IExternalGameSettingsService* settings_service_ = nullptr;
};

class CustomTankConfig final : public CustomVehicleConfig {
 public:
  static constexpr std::string_view MenuEntry = "Configs/Custom Tank Config";
  static constexpr std::string_view DefaultFileName = "Custom_Tank_Config";

  CustomTankConfig(VehicleConfigFields fields, std::shared_ptr<engine::GameObject> controllerTemplate,
                   std::string cardAssetLink, std::string tankGraveAssetLink, vehicles::InventoryType inventoryType);

  settings::VehicleType VehicleType() const override { return settings::VehicleType::Tank; }
  std::shared_ptr<settings::BaseExternalSettingsContainer> DeserializeContainer(std::string_view text) const override;

  void SetSettingsService(settings::IExternalGameSettingsService* service) noexcept override {
    CustomVehicleConfig::SetSettingsService(service);
    external_tank_config_ = nullptr;
  }
  const settings::ExternalTankConfig& ExternalTankConfig() const;
  const settings::ExternalVehicleConfig& ExternalConfig() const override { return ExternalTankConfig(); }
  float Speed() const override { return ExternalTankConfig().Speed(); }
  float StartFuelAmount() const override { return ExternalTankConfig().StartFuelAmount(); }
  int FuelIndicatorCount() const override { return ExternalTankConfig().FuelIndicatorCount(); }
  float FuelReductionRatio() const override { return ExternalTankConfig().FuelReductionRatio(); }
  settings::TankType TankType() const override { return ExternalTankConfig().TankType(); }
  settings::TankRarity Rarity() const override { return ExternalTankConfig().Rarity(); }
  int MaxLevel() const override { return ExternalTankConfig().MaxLevel(); }
  int MinLevel() const override { return 1; }
  foundation::AssetLink& GraveAssetLink() noexcept { return tank_grave_asset_link_; }

  vehicles::InventoryType InventoryType() const override;
  bool IsWrongInventoryType(vehicles::InventoryType type) const override;
  bool IsWrongInventory() const { return IsWrongInventoryType(inventory_type_); }

  // A new TankAiBehaviour.
  std::shared_ptr<IAiBehaviour> GetAiBehaviour(const AiBehaviourParameters& parameters) const override;

  // A custom tank data loader and a weapons loader.
  std::shared_ptr<vehicles::VehicleLoader> GetVehicleLoader(std::shared_ptr<const VehicleCommonData> vehicleCommonData,
                                                         std::shared_ptr<const vehicles::VehicleCreationData> creationData,
                                                         vehicles::IVehiclesService* vehiclesService,
                                                         teams::IWeaponsService* weaponsService,
                                                         settings::IExternalGameSettingsService* settingsService) const override;
  // A new tank entity; throws VehicleDataException "Wrong data" unless the data is CustomTankData.
  std::shared_ptr<vehicles::VehicleEntity> GetVehicleEntity(std::int32_t teamId, std::int32_t orderInTeam,
                                                         const std::shared_ptr<VehicleData>& vehicleData,
                                                         std::shared_ptr<const vehicles::VehicleCreationData> creationData,
                                                         const VehicleInitializationData& initializationData) const override;
  std::shared_ptr<vehicles::VehicleCreationData> MakeCreationData(
      const vehicles::VehicleCreationData& overridingData) const override {
    return GetCreationData(overridingData);
  }

  // Throws VehicleDataException "Wrong creation data" unless the overriding data is tank creation
  // data. Copies the matchmaking fields but not the commander level, base numbers, bonuses or
  // multipliers; locked weapons become usable.
  std::shared_ptr<CustomTankCreationData> GetCreationData(const vehicles::VehicleCreationData& overridingData) const;

 private:
  foundation::AssetLink tank_grave_asset_link_;
  vehicles::InventoryType inventory_type_;
  mutable const settings::ExternalTankConfig* external_tank_config_ = nullptr;
};

}  // namespace quillmoor::vehicles
