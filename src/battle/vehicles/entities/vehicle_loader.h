#pragma once
// Loads one vehicle for a battle: its data (skin and config) through a data loader, then its
// weapons through the weapons loader. The weapons are loaded only once the data is; a loader
// goes None → DataLoaded → WeaponsLoaded → Unloaded and never enters a state twice. Main thread
// only.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/vehicles/entities/vehicle_data_loader.h"
#include "engine/core/type_enum.h"

namespace quillmoor::settings {
class IExternalGameSettingsService;
}
namespace quillmoor::teams {
class IWeaponsService;
}
namespace quillmoor::weapons {
class WeaponAssets;
class WeaponConfig;
}  // namespace quillmoor::weapons

namespace quillmoor::vehicles {

using teams::IWeaponsService;
class VehicleCreationData;

class VehicleWeaponsLoader {
 public:
  // All borrowed but the creation data.
  VehicleWeaponsLoader(std::shared_ptr<const VehicleCreationData> creationData, IWeaponsService* weaponsService,
                       settings::IExternalGameSettingsService* settingsService);

  // The configs of the creation data's weapons (in its order) and their gameplay assets. Throws
  // VehicleConfigurationException "Weapons collection is null or empty" for creation data without
  // weapons, and for a weapon id the service does not know.
  void LoadAssets();
  void ReleaseAssets();
  // The data's weapons: one record per loaded config with its assets.
  void FetchWeapons(vehicles::VehicleData& vehicleData) const;

  const std::shared_ptr<const VehicleCreationData>& CreationData() const noexcept { return creation_data_; }
  IWeaponsService* WeaponsService() const noexcept { return weapons_service_; }

 private:
  std::shared_ptr<const VehicleCreationData> creation_data_;
  IWeaponsService* weapons_service_;
  settings::IExternalGameSettingsService* settings_service_;
  std::vector<std::shared_ptr<weapons::WeaponConfig>> configs_;
  std::vector<std::shared_ptr<weapons::WeaponAssets>> assets_;
};

class VehicleLoader {
 public:
  enum class State : std::int32_t { None = 0, DataLoaded = 1, WeaponsLoaded = 2, Unloaded = 3 };

  VehicleLoader(std::shared_ptr<IVehicleDataLoader> dataLoader, std::shared_ptr<VehicleWeaponsLoader> weaponsLoader);

  // Throws VehicleDataException "Data is not loaded" before TryLoadData, "Data is unloaded" after
  // ReleaseAll.
  const std::shared_ptr<vehicles::VehicleData>& FetchedData() const;
  // Throws VehicleDataException "Data already loaded" unless in None.
  void TryLoadData();
  // Throws VehicleDataException "Invalid state for loading weapons: {0}" unless in DataLoaded.
  void TryLoadWeapons();
  void ReleaseAll();

  State CurrentState() const noexcept { return current_state_; }
  IVehicleDataLoader& DataLoader() const noexcept { return *data_loader_; }
  VehicleWeaponsLoader& WeaponsLoader() const noexcept { return *weapons_loader_; }

 private:
  std::shared_ptr<IVehicleDataLoader> data_loader_;
  std::shared_ptr<VehicleWeaponsLoader> weapons_loader_;
  std::shared_ptr<vehicles::VehicleData> fetched_data_;
  State current_state_ = State::None;
};

QM_ENUM_NAMES(VehicleLoader::State, None, DataLoaded, WeaponsLoaded, Unloaded);

}  // namespace quillmoor::vehicles
