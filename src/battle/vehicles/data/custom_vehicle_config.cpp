/*
 * Answers weapon questions from a special vehicle's authored fields and, for the tank kind, its
 * numbers from a remote record fetched through the settings service on first use. The tank config
 * also builds what a battle needs: creation data from the overriding data, then a loader that
 * takes creation data, then an entity from the loaded vehicle data. The settings service has to be
 * set before a number is asked for; the weapon lists and the inventory type work without it.
 */
#include "battle/vehicles/data/custom_vehicle_config.h"

#include <stdexcept>

#include "battle/vehicles/ai/tank_ai_behaviour.h"
#include "battle/vehicles/data/vehicle_data.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "settings/service/external_game_settings_service_interface.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/vehicles/entities/vehicle_loader.h"

namespace quillmoor::vehicles {

// The base class is constructed before the members, so it reads the id while `fields` is still
// whole; only then is `fields` moved into the member.
CustomVehicleConfig::CustomVehicleConfig(VehicleConfigFields fields,
                                         std::shared_ptr<engine::GameObject> controllerTemplate,
                                         std::string cardAssetLink)
    : settings::CustomVehicleConfig(fields.id),
      fields_(std::move(fields)),
      controller_template_(std::move(controllerTemplate)),
      card_asset_link_(std::move(cardAssetLink)) {}

const std::vector<TankWeaponSlotInfo>& CustomVehicleConfig::Slots() const {
  throw std::logic_error(std::string(NotImplementedMessage));
}

std::vector<std::string> CustomVehicleConfig::AllWeaponIds() const {
  std::vector<std::string> ids;
  ids.reserve(fields_.weaponsInfo.size());
  for (const auto& info : fields_.weaponsInfo) ids.push_back(info.Id());
  return ids;
}

// Keeps the authored order and any duplicates. The size of this list also drives the inventory
// type: with three weapons of which two are installed by default, the count passed on is 2.
std::vector<std::string> CustomVehicleConfig::DefaultWeaponIds() const {
  std::vector<std::string> ids;
  for (const auto& info : fields_.weaponsInfo) {
    if (info.IsDefaultInstalled()) ids.push_back(info.Id());
  }
  return ids;
}

// The first match wins if an id is listed twice, and an unknown id gives null. The pointer leads
// into this config's own weapon list, so it must not outlive the config.
const TankWeaponInfo* CustomVehicleConfig::GetWeaponInfoById(const std::string& weaponId) const {
  for (const auto& info : fields_.weaponsInfo) {
    if (info.Id() == weaponId) return &info;
  }
  return nullptr;
}

settings::IExternalGameSettingsService& CustomVehicleConfig::SettingsService() const {
  // Checked on use because the constructor leaves the service null until SetSettingsService is
  // called.
  if (settings_service_ == nullptr) throw VehicleDataException("Settings service is not set for vehicle " + Id());
  return *settings_service_;
}

CustomTankConfig::CustomTankConfig(VehicleConfigFields fields, std::shared_ptr<engine::GameObject> controllerTemplate,
                                   std::string cardAssetLink, std::string tankGraveAssetLink,
                                   vehicles::InventoryType inventoryType)
    : CustomVehicleConfig(std::move(fields), std::move(controllerTemplate), std::move(cardAssetLink)),
      tank_grave_asset_link_(std::move(tankGraveAssetLink)),
      inventory_type_(inventoryType) {}

std::shared_ptr<settings::BaseExternalSettingsContainer> CustomTankConfig::DeserializeContainer(
    std::string_view text) const {
  return settings::DeserializeSettings<settings::CustomVehicleConfigsContainer<settings::ExternalTankConfig>>(text);
}

const settings::ExternalTankConfig& CustomTankConfig::ExternalTankConfig() const {
  // Looked up once and kept as a borrowed pointer, which is why the member is mutable in a const
  // getter. SetSettingsService clears it, so the next call asks the new service instead of reading
  // a record of the old one.
  if (external_tank_config_ == nullptr) {
    external_tank_config_ = &SettingsService().GetVehicleConfig<settings::ExternalTankConfig>(
        settings::VehicleType::Tank, Id(), UseDevSettings());
  }
  return *external_tank_config_;
}

vehicles::InventoryType CustomTankConfig::InventoryType() const {
  // Resolved from the authored type and the default weapon count on each call, so the result can
  // differ from the stored `inventory_type_`.
  return ResolveInventoryType(inventory_type_, DefaultWeaponIds().size());
}

bool CustomTankConfig::IsWrongInventoryType(vehicles::InventoryType type) const {
  return IsWrongInventoryTypeFor(type, DefaultWeaponIds().size());
}

std::shared_ptr<IAiBehaviour> CustomTankConfig::GetAiBehaviour(const AiBehaviourParameters& parameters) const {
  return std::make_shared<TankAiBehaviour>(parameters);
}

std::shared_ptr<vehicles::VehicleLoader> CustomTankConfig::GetVehicleLoader(
    std::shared_ptr<const VehicleCommonData> vehicleCommonData,
    std::shared_ptr<const vehicles::VehicleCreationData> creationData, vehicles::IVehiclesService* vehiclesService,
    teams::IWeaponsService* weaponsService, settings::IExternalGameSettingsService* settingsService) const {
  if (!creationData) throw VehicleDataException("Wrong creation data");
  // The creation data is copied as a shared pointer, not moved, because its fields are read here
  // and the weapons loader below shares it too.
  auto dataLoader = std::make_shared<CustomTankDataLoader>(creationData->Id, creationData->SkinId,
                                                           std::move(vehicleCommonData), vehiclesService);
  dataLoader->StartPosition = creationData->SpawnSplinePositionNormalized;
  dataLoader->Direction = creationData->SpawnDirection;
  auto weaponsLoader = std::make_shared<vehicles::VehicleWeaponsLoader>(creationData, weaponsService, settingsService);
  return std::make_shared<vehicles::VehicleLoader>(std::move(dataLoader), std::move(weaponsLoader));
}

std::shared_ptr<vehicles::VehicleEntity> CustomTankConfig::GetVehicleEntity(
    std::int32_t teamId, std::int32_t orderInTeam, const std::shared_ptr<VehicleData>& vehicleData,
    std::shared_ptr<const vehicles::VehicleCreationData> creationData,
    const VehicleInitializationData& initializationData) const {
  // The cast also yields null for null vehicle data, so that throws the same exception. The cast
  // result is only a check; the entity receives the original pointer.
  if (!std::dynamic_pointer_cast<CustomTankData>(vehicleData)) throw VehicleDataException("Wrong data");
  return std::make_shared<vehicles::TankEntity>(teamId, orderInTeam, vehicleData, initializationData,
                                             std::move(creationData));
}

std::shared_ptr<CustomTankCreationData> CustomTankConfig::GetCreationData(
    const vehicles::VehicleCreationData& overridingData) const {
  // Casting a pointer gives null on a mismatch, where a reference cast would throw std::bad_cast,
  // so callers see VehicleDataException.
  if (dynamic_cast<const vehicles::ITankCreationData*>(&overridingData) == nullptr) {
    throw VehicleDataException("Wrong creation data");
  }
  // Fields are copied one by one, unlike the base class template that assigns the whole base part.
  // A field added to VehicleCreationData stays at its default here until it gets its own line.
  auto data = std::make_shared<CustomTankCreationData>();
  data->Level = overridingData.Level;
  data->Promotion = overridingData.Promotion;
  data->Weapons = overridingData.Weapons;
  data->Id = overridingData.Id;
  data->SkinId = overridingData.SkinId;
  data->ActorType = overridingData.ActorType;
  data->TankRarity = overridingData.TankRarity;
  data->TankType = overridingData.TankType;
  data->AiDifficulty = overridingData.AiDifficulty;
  data->Power = overridingData.Power;
  data->Rank = overridingData.Rank;
  data->RankCounter = overridingData.RankCounter;
  data->SpawnDirection = overridingData.SpawnDirection;
  data->SpawnSplinePositionNormalized = overridingData.SpawnSplinePositionNormalized;
  data->SetCanUseLockedWeapons(true);
  return data;
}

}  // namespace quillmoor::vehicles
