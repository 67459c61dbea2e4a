#pragma once
// The configs of the computer's special vehicles (forts and kamikaze units), with the creation
// data, battle data, data loaders and entities of each kind. A config answers most numbers itself
// and the rest (health, damage, armour; a kamikaze's speed and move distances) from its remote
// record, fetched from the settings service at first use and kept. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "battle/vehicles/data/custom_vehicle_config.h"
#include "battle/vehicles/data/vehicle_data.h"
#include "battle/vehicles/entities/vehicle_creation_data.h"
#include "battle/vehicles/entities/vehicle_data_loader.h"
#include "battle/vehicles/entities/vehicle_entity.h"

namespace quillmoor::vehicles {

class FortCreationData final : public VehicleCreationData {
 public:
  FortCreationData() = default;
  FortCreationData(const FortCreationData&) = default;
  FortCreationData& operator=(const FortCreationData&) = default;

  settings::VehicleType VehicleType() const override { return settings::VehicleType::Fort; }
  std::shared_ptr<VehicleCreationData> GetCopy() const override { return std::make_shared<FortCreationData>(*this); }

  std::int32_t TurretsCount = 0;
};

class KamikadzeCreationData final : public VehicleCreationData {
 public:
  KamikadzeCreationData() = default;
  KamikadzeCreationData(const KamikadzeCreationData&) = default;
  KamikadzeCreationData& operator=(const KamikadzeCreationData&) = default;

  settings::VehicleType VehicleType() const override { return settings::VehicleType::Kamikadze; }
  std::shared_ptr<VehicleCreationData> GetCopy() const override {
    return std::make_shared<KamikadzeCreationData>(*this);
  }
};

// What forts and kamikaze units share: a static inventory, level 1, common rarity, and damage
// within their own team.
class SpecialUnitConfig : public CustomVehicleConfig {
 public:
  using CustomVehicleConfig::CustomVehicleConfig;

  int FuelIndicatorCount() const override { return 1; }
  settings::TankRarity Rarity() const override { return settings::TankRarity::Common; }
  int MinLevel() const override { return 1; }
  int MaxLevel() const override { return 1; }
  vehicles::InventoryType InventoryType() const override { return vehicles::InventoryType::Static; }
  bool IsWrongInventoryType(vehicles::InventoryType type) const override {
    return type == vehicles::InventoryType::None;
  }
  bool HasMutualTeamDamage() const override { return true; }
};

class FortConfig final : public SpecialUnitConfig {
 public:
  static constexpr std::string_view MenuEntry = "Configs/Fort Config";
  static constexpr std::string_view DefaultFileName = "Fort_Config";

  using SpecialUnitConfig::SpecialUnitConfig;

  settings::VehicleType VehicleType() const override { return settings::VehicleType::Fort; }
  std::shared_ptr<settings::BaseExternalSettingsContainer> DeserializeContainer(std::string_view text) const override;

  // Throws the settings service's "Configs for vehicle type" / "Config for vehicle" errors.
  const settings::ExternalFortConfig& ExternalFortConfig() const;
  const settings::ExternalVehicleConfig& ExternalConfig() const override { return ExternalFortConfig(); }
  float Speed() const override { return 0.0f; }
  float StartFuelAmount() const override { return 0.0f; }
  float FuelReductionRatio() const override { return 0.0f; }
  settings::TankType TankType() const override { return settings::TankType::None; }

  // A new FortAiBehaviour.
  std::shared_ptr<IAiBehaviour> GetAiBehaviour(const AiBehaviourParameters& parameters) const override;
  std::shared_ptr<VehicleLoader> GetVehicleLoader(std::shared_ptr<const VehicleCommonData> vehicleCommonData,
                                                  std::shared_ptr<const VehicleCreationData> creationData,
                                                  IVehiclesService* vehiclesService,
                                                  teams::IWeaponsService* weaponsService,
                                                  settings::IExternalGameSettingsService* settingsService) const override;
  // A FortEntity; throws VehicleException "Wrong data" unless the data is FortData.
  std::shared_ptr<VehicleEntity> GetVehicleEntity(std::int32_t teamId, std::int32_t orderInTeam,
                                                  const std::shared_ptr<VehicleData>& vehicleData,
                                                  std::shared_ptr<const VehicleCreationData> creationData,
                                                  const VehicleInitializationData& initializationData) const override;
  // A FortCreationData with every field of the overriding data; the turret count stays 0.
  std::shared_ptr<VehicleCreationData> MakeCreationData(const VehicleCreationData& overridingData) const override {
    return GetCreationData<FortCreationData>(overridingData);
  }
  // A restarted service rebuilds its records: the kept one is looked up again.
  void SetSettingsService(settings::IExternalGameSettingsService* service) noexcept override {
    SpecialUnitConfig::SetSettingsService(service);
    external_ = nullptr;
  }

 private:
  mutable const settings::ExternalFortConfig* external_ = nullptr;
};

class KamikadzeConfig final : public SpecialUnitConfig {
 public:
  static constexpr std::string_view MenuEntry = "Configs/Kamikadze Config";
  static constexpr std::string_view DefaultFileName = "Kamikadze_Config";

  using SpecialUnitConfig::SpecialUnitConfig;

  settings::VehicleType VehicleType() const override { return settings::VehicleType::Kamikadze; }
  std::shared_ptr<settings::BaseExternalSettingsContainer> DeserializeContainer(std::string_view text) const override;

  const settings::ExternalKamikadzeConfig& ExternalKamikadzeConfig() const;
  const settings::ExternalVehicleConfig& ExternalConfig() const override { return ExternalKamikadzeConfig(); }
  float Speed() const override { return ExternalKamikadzeConfig().Speed(); }
  float StartFuelAmount() const override { return 0.0f; }
  // One unit of fuel lasts one unit of ground at top speed.
  float FuelReductionRatio() const override { return ExternalKamikadzeConfig().Speed(); }
  settings::TankType TankType() const override { return settings::TankType::Light; }
  float MinMoveDistance() const { return ExternalKamikadzeConfig().MinMoveDistance(); }
  float MaxMoveDistance() const { return ExternalKamikadzeConfig().MaxMoveDistance(); }

  // A new KamikadzeAiBehaviour.
  std::shared_ptr<IAiBehaviour> GetAiBehaviour(const AiBehaviourParameters& parameters) const override;
  std::shared_ptr<VehicleLoader> GetVehicleLoader(std::shared_ptr<const VehicleCommonData> vehicleCommonData,
                                                  std::shared_ptr<const VehicleCreationData> creationData,
                                                  IVehiclesService* vehiclesService,
                                                  teams::IWeaponsService* weaponsService,
                                                  settings::IExternalGameSettingsService* settingsService) const override;
  // A KamikadzeEntity; throws VehicleException "Wrong data" unless the data is KamikadzeData.
  std::shared_ptr<VehicleEntity> GetVehicleEntity(std::int32_t teamId, std::int32_t orderInTeam,
                                                  const std::shared_ptr<VehicleData>& vehicleData,
                                                  std::shared_ptr<const VehicleCreationData> creationData,
                                                  const VehicleInitializationData& initializationData) const override;
  std::shared_ptr<VehicleCreationData> MakeCreationData(const VehicleCreationData& overridingData) const override {
    return GetCreationData<KamikadzeCreationData>(overridingData);
  }
  // A restarted service rebuilds its records: the kept one is looked up again.
  void SetSettingsService(settings::IExternalGameSettingsService* service) noexcept override {
    SpecialUnitConfig::SetSettingsService(service);
    external_ = nullptr;
  }

 private:
  mutable const settings::ExternalKamikadzeConfig* external_ = nullptr;
};

// Battle data keeping its config as its own kind; another kind throws VehicleDataException
// "Invalid config". Armour: the preset's, else the remote record's.
template <class Kind>
class SpecialUnitData final : public VehicleData {
 public:
  void SetConfig(std::shared_ptr<IVehicleConfig> config) override;
  const std::shared_ptr<Kind>& TypedConfig() const noexcept { return typed_; }
  float ArmorMultiplier() const override;

 private:
  std::shared_ptr<Kind> typed_;
};
using FortData = SpecialUnitData<FortConfig>;
using KamikadzeData = SpecialUnitData<KamikadzeConfig>;

class FortDataLoader final : public VehicleDataLoader<FortData> {
 public:
  using VehicleDataLoader::VehicleDataLoader;

 protected:
  std::string TypeName() const override { return "FortDataLoader"; }
};

class KamikadzeDataLoader final : public VehicleDataLoader<KamikadzeData> {
 public:
  using VehicleDataLoader::VehicleDataLoader;

 protected:
  std::string TypeName() const override { return "KamikadzeDataLoader"; }
};

// After the common initialisation the fort raises as many turrets as its creation data asks.
class FortEntity final : public VehicleEntity {
 public:
  using VehicleEntity::VehicleEntity;
  void Initialize() override;
};

// After the common initialisation the unit takes its move distances from its remote record.
class KamikadzeEntity final : public VehicleEntity {
 public:
  using VehicleEntity::VehicleEntity;
  void Initialize() override;
};

}  // namespace quillmoor::vehicles
