/*
 * Loads a vehicle in two steps, first its data record and then its weapons, which are written into
 * that same record. VehicleLoader enforces the order with a state that runs from None through
 * DataLoaded and WeaponsLoaded to Unloaded, and delegates the work to a data loader and a weapons
 * loader. A call in the wrong state throws, and a released loader cannot load again.
 */
#include "battle/vehicles/entities/vehicle_loader.h"

#include "battle/vehicles/data/vehicle_data.h"
#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/weapons/core/weapon_records.h"
#include "engine/core/format.h"
#include "contracts/teams/service_interfaces.h"
#include "battle/vehicles/entities/vehicle_creation_data.h"

namespace quillmoor::vehicles {

// Both services are borrowed and must outlive the loader's use of them. Nothing is checked until
// LoadAssets, where the settings service alone may be null.
VehicleWeaponsLoader::VehicleWeaponsLoader(std::shared_ptr<const VehicleCreationData> creationData,
                                           IWeaponsService* weaponsService,
                                           settings::IExternalGameSettingsService* settingsService)
    : creation_data_(std::move(creationData)), weapons_service_(weaponsService), settings_service_(settingsService) {}

void VehicleWeaponsLoader::LoadAssets() {
  if (!creation_data_ || creation_data_->Weapons.empty())
    throw VehicleConfigurationException("Weapons collection is null or empty");
  if (weapons_service_ == nullptr)
    throw VehicleConfigurationException(engine::Format("Important not set to {0}", "VehicleWeaponsLoader"));
  // Gathered in locals so that a failure on, say, the second of three weapons leaves the
  // previously loaded lists untouched.
  std::vector<std::shared_ptr<weapons::WeaponConfig>> configs;
  std::vector<std::shared_ptr<weapons::WeaponAssets>> assets;
  for (const auto& weapon : creation_data_->Weapons) {
    auto config = weapons_service_->GetConfig(weapon.WeaponId);
    if (!config) throw VehicleConfigurationException("Weapon config not found: " + weapon.WeaponId);
    // Set before the assets are loaded, because the config is handed to that call.
    if (settings_service_ != nullptr) config->SetSettingsService(settings_service_);
    assets.push_back(weapons_service_->LoadWeaponAssets(*config));
    // Moved last, since the line above still reads the config. Both lists grow by one per weapon,
    // so an index means the same weapon in each.
    configs.push_back(std::move(config));
  }
  configs_ = std::move(configs);
  assets_ = std::move(assets);
}

void VehicleWeaponsLoader::ReleaseAssets() {
  configs_.clear();
  assets_.clear();
}

void VehicleWeaponsLoader::FetchWeapons(vehicles::VehicleData& vehicleData) const {
  std::vector<std::shared_ptr<weapons::WeaponData>> weapons;
  weapons.reserve(configs_.size());
  for (std::size_t i = 0; i < configs_.size(); ++i)
    weapons.push_back(std::make_shared<weapons::WeaponData>(configs_[i], assets_[i], nullptr));
  vehicleData.SetWeapons(std::move(weapons));
}

VehicleLoader::VehicleLoader(std::shared_ptr<IVehicleDataLoader> dataLoader,
                             std::shared_ptr<VehicleWeaponsLoader> weaponsLoader)
    : data_loader_(std::move(dataLoader)), weapons_loader_(std::move(weaponsLoader)) {
  if (!data_loader_ || !weapons_loader_) throw VehicleConfigurationException("Vehicle loader needs both loaders");
}

// Usable as soon as the data is loaded, even before the weapons are. The reference is to the
// loader's own pointer, which ReleaseAll resets; copy it to keep the record.
const std::shared_ptr<vehicles::VehicleData>& VehicleLoader::FetchedData() const {
  if (current_state_ == State::None) throw vehicles::VehicleDataException("Data is not loaded");
  if (current_state_ == State::Unloaded) throw vehicles::VehicleDataException("Data is unloaded");
  return fetched_data_;
}

void VehicleLoader::TryLoadData() {
  if (current_state_ != State::None) throw vehicles::VehicleDataException("Data already loaded");
  data_loader_->LoadAssets();
  fetched_data_ = data_loader_->FetchData();
  // Set last, so if loading throws the state stays None and the call can be repeated.
  current_state_ = State::DataLoaded;
}

void VehicleLoader::TryLoadWeapons() {
  if (current_state_ != State::DataLoaded)
    throw vehicles::VehicleDataException(
        engine::Format("Invalid state for loading weapons: {0}", engine::EnumToString(current_state_)));
  weapons_loader_->LoadAssets();
  // Fills the record already given out by FetchedData, so its holders see the weapons too.
  weapons_loader_->FetchWeapons(*fetched_data_);
  current_state_ = State::WeaponsLoaded;
}

// Accepted in any state, even before loading. The record itself lives on while someone else holds
// a copy of the pointer.
void VehicleLoader::ReleaseAll() {
  weapons_loader_->ReleaseAssets();
  fetched_data_.reset();
  current_state_ = State::Unloaded;
}

}  // namespace quillmoor::vehicles
