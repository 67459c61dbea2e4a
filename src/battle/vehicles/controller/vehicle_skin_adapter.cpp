/*
 * Initialises a skeletal skin once, at construction, and settles which death config the controller
 * gets. The skin must not be null, since it is used at once.
 */
#include "battle/vehicles/controller/vehicle_skin_adapter.h"

#include <utility>

namespace quillmoor::vehicles {

namespace {

// The fields left at their defaults include null lighting and null anchors.
VehicleInitializationData OnlyColorScheme(const terrain::ColorScheme* colorScheme) {
  VehicleInitializationData data;
  data.ColorScheme = colorScheme;
  return data;
}

}  // namespace

VehicleSkinAdapter::VehicleSkinAdapter(std::shared_ptr<IVehicleSkin> skin, int layer,
                                       const VehicleInitializationData& initializationData)
    : skin_(std::move(skin)) {
  skin_->Initialize(layer, initializationData.ColorScheme, initializationData.FxController, initializationData.Anchors);
  // Filled even when the skin has its own config, so DeathConfig can return a member's address,
  // valid while the adapter lives.
  default_death_config_.Initialize(skin_->DeathExplosionAnchor());
}

VehicleSkinAdapter::VehicleSkinAdapter(std::shared_ptr<IVehicleSkin> skin, int layer,
                                       const terrain::ColorScheme* colorScheme)
    : VehicleSkinAdapter(std::move(skin), layer, OnlyColorScheme(colorScheme)) {}

const VehicleDeathConfig* VehicleSkinAdapter::DeathConfig() const {
  if (const VehicleDeathConfig* own = skin_->DeathConfig()) return own;
  return &default_death_config_;
}

}  // namespace quillmoor::vehicles
