#pragma once
// Turns a wave's vehicle descriptions into vehicles standing on the ground: each description gets
// its spawn point and facing from the side's placer, a loader (tanks through the tanks service,
// other vehicles through the custom vehicles service) that loads its skin and config at once, and
// an entity. Weapons are loaded later, when the side initializes its vehicles. Main thread only.

#include <memory>
#include <vector>

#include "battle/vehicles/controller/vehicle_parts.h"
#include "battle/vehicles/data/vehicle_data.h"
#include "teams/matchmaking/matchmaking_data.h"
#include "teams/placement/team_placer.h"

namespace quillmoor::settings {
class IExternalGameSettingsService;
}
namespace quillmoor::vehicles {
class IVehiclesService;
class VehicleLoader;
}  // namespace quillmoor::vehicles

namespace quillmoor::teams {

class ICustomVehiclesService;
class IWeaponsService;

struct VehicleEntityLoaderPair {
  VehicleEntityPtr VehicleEntity;
  std::shared_ptr<vehicles::VehicleLoader> VehicleLoader;
};

struct WaveCreationData {
  std::vector<VehicleEntityPtr> CreatedEntities;
  std::vector<VehicleEntityLoaderPair> EntityLoaderPairs;
};

class VehicleCreator {
 public:
  // All services borrowed; the custom vehicles service may be null while no wave holds one.
  VehicleCreator(std::shared_ptr<const vehicles::VehicleCommonData> vehicleCommonData,
                 vehicles::VehicleInitializationData vehicleInitData, vehicles::IVehiclesService* tanksService,
                 ICustomVehiclesService* customVehiclesService, IWeaponsService* weaponsService,
                 settings::IExternalGameSettingsService* externalGameSettingsService)
      : common_data_(std::move(vehicleCommonData)),
        init_data_(std::move(vehicleInitData)),
        tanks_(tanksService),
        custom_(customVehiclesService),
        weapons_(weaponsService),
        settings_(externalGameSettingsService) {}

  // Throws what the loaders and entities throw; a custom vehicle without the custom service
  // throws MatchmakingException.
  WaveCreationData CreateWave(const MatchmakingWaveData& wave, const TeamPlacer& placer) const;

  const vehicles::VehicleInitializationData& InitializationData() const noexcept { return init_data_; }

 private:
  std::shared_ptr<const vehicles::VehicleCommonData> common_data_;
  vehicles::VehicleInitializationData init_data_;
  vehicles::IVehiclesService* tanks_;
  ICustomVehiclesService* custom_;
  IWeaponsService* weapons_;
  settings::IExternalGameSettingsService* settings_;
};

}  // namespace quillmoor::teams
