/*
 * Builds a wave's entities one at a time in the order of its descriptions, the loop index serving
 * both as placement slot and as order in the team. For each vehicle the placement is written into
 * the shared description, then the loader runs, then the entity is made from the fetched data. An
 * exception ends the whole wave: nothing is returned, though descriptions already visited keep the
 * placement written to them.
 */
#include "teams/placement/vehicle_creator.h"

#include "battle/vehicles/data/tank_creation_data.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/vehicles/entities/vehicle_loader.h"
#include "contracts/teams/service_interfaces.h"

namespace quillmoor::teams {

WaveCreationData VehicleCreator::CreateWave(const MatchmakingWaveData& wave, const TeamPlacer& placer) const {
  WaveCreationData created;
  const int count = wave.VehiclesCount();
  const auto teamId = static_cast<std::int32_t>(wave.GetTeamType());
  for (int i = 0; i < count; ++i) {
    const auto& data = wave.VehicleCreationData()[static_cast<std::size_t>(i)];
    if (!data) throw MatchmakingException("A wave holds an empty vehicle description");
    // Has to precede the loaders: the tank branch copies both values into its data loader, and the
    // custom branch hands over the description itself.
    data->SpawnSplinePositionNormalized = placer.GetVehiclePosition(*data, i, count);
    data->SpawnDirection = placer.Direction();
    std::shared_ptr<vehicles::VehicleLoader> loader;
    VehicleEntityPtr entity;
    // A custom tank derives from the tank's data, but is made by its own config.
    const bool plainTank = dynamic_cast<const vehicles::TankCreationData*>(data.get()) != nullptr &&
                           dynamic_cast<const vehicles::CustomTankCreationData*>(data.get()) == nullptr;
    if (plainTank) {
      auto dataLoader = std::make_shared<vehicles::TankDataLoader>(data->Id, data->SkinId, common_data_, tanks_);
      dataLoader->StartPosition = data->SpawnSplinePositionNormalized;
      dataLoader->Direction = data->SpawnDirection;
      auto weaponsLoader = std::make_shared<vehicles::VehicleWeaponsLoader>(data, weapons_, settings_);
      loader = std::make_shared<vehicles::VehicleLoader>(std::move(dataLoader), std::move(weaponsLoader));
      // The entity constructor below takes FetchedData, so the load has to run first.
      loader->TryLoadData();
      entity = std::make_shared<vehicles::TankEntity>(teamId, i, loader->FetchedData(), init_data_, data);
    } else {
      if (custom_ == nullptr) throw MatchmakingException("No custom vehicles service for vehicle " + data->Id);
      loader = custom_->CreateVehicleLoader(common_data_, data);
      loader->TryLoadData();
      entity = custom_->CreateVehicleEntity(teamId, i, loader->FetchedData(), data, init_data_);
    }
    created.CreatedEntities.push_back(entity);
    created.EntityLoaderPairs.push_back({entity, loader});
  }
  return created;
}

}  // namespace quillmoor::teams
