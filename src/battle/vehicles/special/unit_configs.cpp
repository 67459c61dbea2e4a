/*
 * Turns a fort or kamikaze config into the objects a battle works with. The config yields a
 * loader, GetVehicleEntity wraps the battle data in an entity, and the entity's Initialize passes
 * the creation data or the remote record on to the controller. Both kinds go through the same two
 * templates, MakeLoader and MakeEntity, and differ only in the type arguments. Kinds are checked
 * by dynamic cast: a wrong config or wrong battle data throws, while an unexpected controller
 * merely skips the extra set-up.
 */
#include "battle/vehicles/special/unit_configs.h"

#include <cstdio>

#include "battle/vehicles/data/vehicle_exceptions.h"
#include "battle/vehicles/entities/vehicle_loader.h"
#include "battle/vehicles/special/fort.h"
#include "battle/vehicles/special/kamikadze.h"
#include "settings/service/external_game_settings_service_interface.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace quillmoor::vehicles {

namespace {

template <class Loader>
std::shared_ptr<VehicleLoader> MakeLoader(std::shared_ptr<const VehicleCommonData> commonData,
                                          std::shared_ptr<const VehicleCreationData> creationData,
                                          IVehiclesService* vehiclesService, teams::IWeaponsService* weaponsService,
                                          settings::IExternalGameSettingsService* settingsService) {
  // Checked before anything else, because the next lines read the id, skin and spawn fields
  // through this pointer.
  if (!creationData) throw VehicleDataException("Wrong creation data");
  // commonData is moved away here, but creationData is only read, since the weapons loader below
  // still needs it.
  auto dataLoader =
      std::make_shared<Loader>(creationData->Id, creationData->SkinId, std::move(commonData), vehiclesService);
  dataLoader->StartPosition = creationData->SpawnSplinePositionNormalized;
  dataLoader->Direction = creationData->SpawnDirection;
  auto weaponsLoader = std::make_shared<VehicleWeaponsLoader>(creationData, weaponsService, settingsService);
  return std::make_shared<VehicleLoader>(std::move(dataLoader), std::move(weaponsLoader));
}

template <class Entity, class Data>
std::shared_ptr<VehicleEntity> MakeEntity(std::int32_t teamId, std::int32_t orderInTeam,
                                          const std::shared_ptr<VehicleData>& vehicleData,
                                          std::shared_ptr<const VehicleCreationData> creationData,
                                          const VehicleInitializationData& initializationData) {
  // A null pointer fails the cast too, so missing data and data of the other kind give the same
  // error. Without this check KamikadzeEntity::Initialize would find no KamikadzeData and quietly
  // keep the template's distances.
  if (!std::dynamic_pointer_cast<Data>(vehicleData)) throw VehicleException("Wrong data");
  // The entity's constructor takes the initialization data before the creation data, the reverse
  // of this function's own order.
  return std::make_shared<Entity>(teamId, orderInTeam, vehicleData, initializationData, std::move(creationData));
}

}  // namespace

// --- fort ---

std::shared_ptr<settings::BaseExternalSettingsContainer> FortConfig::DeserializeContainer(std::string_view text) const {
  return settings::DeserializeSettings<settings::CustomVehicleConfigsContainer<settings::ExternalFortConfig>>(text);
}

const settings::ExternalFortConfig& FortConfig::ExternalFortConfig() const {
  // If the lookup throws, external_ stays null and the next call tries again. Once it is set, a
  // later change of the id or of the dev-settings flag has no effect until SetSettingsService
  // clears the pointer.
  if (external_ == nullptr)
    external_ = &SettingsService().GetVehicleConfig<settings::ExternalFortConfig>(settings::VehicleType::Fort, Id(),
                                                                                  UseDevSettings());
  return *external_;
}

std::shared_ptr<IAiBehaviour> FortConfig::GetAiBehaviour(const AiBehaviourParameters& parameters) const {
  return std::make_shared<FortAiBehaviour>(parameters);
}

std::shared_ptr<VehicleLoader> FortConfig::GetVehicleLoader(std::shared_ptr<const VehicleCommonData> vehicleCommonData,
                                                            std::shared_ptr<const VehicleCreationData> creationData,
                                                            IVehiclesService* vehiclesService,
                                                            teams::IWeaponsService* weaponsService,
                                                            settings::IExternalGameSettingsService* settingsService) const {
  return MakeLoader<FortDataLoader>(std::move(vehicleCommonData), std::move(creationData), vehiclesService,
                                    weaponsService, settingsService);
}

std::shared_ptr<VehicleEntity> FortConfig::GetVehicleEntity(std::int32_t teamId, std::int32_t orderInTeam,
                                                            const std::shared_ptr<VehicleData>& vehicleData,
                                                            std::shared_ptr<const VehicleCreationData> creationData,
                                                            const VehicleInitializationData& initializationData) const {
  return MakeEntity<FortEntity, FortData>(teamId, orderInTeam, vehicleData, std::move(creationData),
                                          initializationData);
}

// --- kamikaze ---

std::shared_ptr<settings::BaseExternalSettingsContainer> KamikadzeConfig::DeserializeContainer(
    std::string_view text) const {
  return settings::DeserializeSettings<settings::CustomVehicleConfigsContainer<settings::ExternalKamikadzeConfig>>(
      text);
}

const settings::ExternalKamikadzeConfig& KamikadzeConfig::ExternalKamikadzeConfig() const {
  // Speed, FuelReductionRatio and both move distances pass through here, so whichever is asked
  // first triggers the lookup and receives its exception if it fails.
  if (external_ == nullptr)
    external_ = &SettingsService().GetVehicleConfig<settings::ExternalKamikadzeConfig>(
        settings::VehicleType::Kamikadze, Id(), UseDevSettings());
  return *external_;
}

std::shared_ptr<IAiBehaviour> KamikadzeConfig::GetAiBehaviour(const AiBehaviourParameters& parameters) const {
  // A fresh object per call, because the behaviour stores the start position and the distance
  // covered of one unit's move.
  return std::make_shared<KamikadzeAiBehaviour>(parameters);
}

std::shared_ptr<VehicleLoader> KamikadzeConfig::GetVehicleLoader(
    std::shared_ptr<const VehicleCommonData> vehicleCommonData, std::shared_ptr<const VehicleCreationData> creationData,
    IVehiclesService* vehiclesService, teams::IWeaponsService* weaponsService,
    settings::IExternalGameSettingsService* settingsService) const {
  return MakeLoader<KamikadzeDataLoader>(std::move(vehicleCommonData), std::move(creationData), vehiclesService,
                                         weaponsService, settingsService);
}

std::shared_ptr<VehicleEntity> KamikadzeConfig::GetVehicleEntity(
    std::int32_t teamId, std::int32_t orderInTeam, const std::shared_ptr<VehicleData>& vehicleData,
    std::shared_ptr<const VehicleCreationData> creationData, const VehicleInitializationData& initializationData) const {
  return MakeEntity<KamikadzeEntity, KamikadzeData>(teamId, orderInTeam, vehicleData, std::move(creationData),
                                                    initializationData);
}

// --- data and entities ---

template <class Kind>
void SpecialUnitData<Kind>::SetConfig(std::shared_ptr<IVehicleConfig> config) {
  // The cast is tested before either member is assigned, so a refused config, null included,
  // leaves the previous one in place. typed_ and config_ point to the same object and must change
  // together.
  auto typed = std::dynamic_pointer_cast<Kind>(config);
  if (!typed) throw VehicleDataException("Invalid config");
  typed_ = std::move(typed);
  config_ = std::move(config);
}

template <class Kind>
float SpecialUnitData<Kind>::ArmorMultiplier() const {
  // The test is for presence, not value, so a preset of 0 still wins. A preset also answers before
  // any config has been set.
  if (PresetArmorMultiplier) return *PresetArmorMultiplier;
  if (!typed_) throw VehicleDataException("Invalid config");
  return typed_->ArmorMultiplier();
}

// The member templates are defined in this source file, so other files can link only against the
// kinds instantiated here. A third kind of unit needs its own line.
template class SpecialUnitData<FortConfig>;
template class SpecialUnitData<KamikadzeConfig>;

void FortEntity::Initialize() {
  VehicleEntity::Initialize();
  const auto* creation = dynamic_cast<const FortCreationData*>(CreationData().get());
  auto* fort = dynamic_cast<FortController*>(Controller());
  if (fort == nullptr) return;
  // Creation data of another kind, or none, counts as zero turrets. The call comes before the log
  // line, which reads the resulting total.
  fort->InitializeTurrets(creation != nullptr ? creation->TurretsCount : 0);
  char place[32];
  // Formatted by hand to fix two decimals: a start position of 0.256 is logged as 0.26. snprintf
  // cuts off text that would not fit the buffer.
  std::snprintf(place, sizeof place, "%.2f", VehicleData() ? VehicleData()->StartPosition : 0.0f);
  engine::LogInfo(engine::Format("Fort {0} stands with {1} turrets at {2} of the ground", fort->VehicleId(),
                                 fort->TotalTurretsCount(), std::string(place)));
}

void KamikadzeEntity::Initialize() {
  VehicleEntity::Initialize();
  const auto data = std::dynamic_pointer_cast<KamikadzeData>(VehicleData());
  auto* unit = dynamic_cast<KamikadzeController*>(Controller());
  // Leaving here keeps the distances the template gave the controller, 4 to 12 unless it set
  // others.
  if (!data || !data->TypedConfig() || unit == nullptr) return;
  const settings::ExternalKamikadzeConfig& record = data->TypedConfig()->ExternalKamikadzeConfig();
  // Two structs share this name: the settings one is the remote record, the vehicles one is what
  // the controller accepts. The optional members are copied without going through the throwing
  // getters, so an absent property is passed on as absent.
  vehicles::ExternalKamikadzeConfig distances;
  distances.id = record.Id();
  distances.MinMoveDistanceJson = record.MinMoveDistanceJson;
  distances.MaxMoveDistanceJson = record.MaxMoveDistanceJson;
  distances.SpeedJson = record.SpeedJson;
  unit->SetExternalConfig(distances);
}

}  // namespace quillmoor::vehicles
