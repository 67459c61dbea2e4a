#pragma once
// Containers of vehicle records by vehicle id.

#include <map>
#include <optional>
#include <string>

#include "settings/conventions/settings_conventions.h"
#include "settings/vehicles/vehicle_configs.h"

namespace quillmoor::settings {

// The vehicle records of one vehicle kind, T one of ExternalTankConfig, ExternalFortConfig and
// ExternalKamikadzeConfig.
template <class T>
class CustomVehicleConfigsContainer : public ConfigsByIdContainer<T> {
 public:
  std::string_view TypeName() const override { return "CustomVehicleConfigsContainer"; }
};

class TankConfigsContainer : public ConfigsByIdContainer<ExternalTankConfig> {
 public:
  std::string_view TypeName() const override { return "TankConfigsContainer"; }
};

}  // namespace quillmoor::settings
