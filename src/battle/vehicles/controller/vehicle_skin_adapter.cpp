#include "battle/vehicles/controller/vehicle_skin_adapter.h"

#include <utility>

namespace quillmoor::vehicles {

VehicleSkinAdapter::VehicleSkinAdapter(std::shared_ptr<IVehicleSkin> skin, int layer,
                                       const terrain::ColorScheme* colorScheme)
    : skin_(std::move(skin)) {
  skin_->Initialize(layer, colorScheme, nullptr);
  death_config_.Initialize(skin_->DeathExplosionAnchor());
}

}  // namespace quillmoor::vehicles
