#pragma once
// The settings asset of one custom vehicle kind, as far as the settings service reads it: the kind
// it stands for and how to read that kind's settings text.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "settings/conventions/settings_conventions.h"
#include "settings/vehicles/vehicle_configs_containers.h"

namespace quillmoor::settings {

class CustomVehicleConfig : public engine::Object {
 public:
  using engine::Object::Object;

  virtual settings::VehicleType VehicleType() const = 0;
  // Reads the kind's settings text into its CustomVehicleConfigsContainer; an empty text or JSON
  // null gives nullptr, a JSON failure throws SettingsJsonException to the caller.
  virtual std::shared_ptr<BaseExternalSettingsContainer> DeserializeContainer(std::string_view text) const = 0;
};

template <class Record, VehicleType Kind>
class CustomVehicleConfigOf : public CustomVehicleConfig {
 public:
  using CustomVehicleConfig::CustomVehicleConfig;

  settings::VehicleType VehicleType() const override { return Kind; }
  std::shared_ptr<BaseExternalSettingsContainer> DeserializeContainer(std::string_view text) const override {
    return DeserializeSettings<CustomVehicleConfigsContainer<Record>>(text);
  }
};

class CustomTankConfig : public CustomVehicleConfigOf<ExternalTankConfig, VehicleType::Tank> {
 public:
  using CustomVehicleConfigOf::CustomVehicleConfigOf;
};

class FortConfig : public CustomVehicleConfigOf<ExternalFortConfig, VehicleType::Fort> {
 public:
  using CustomVehicleConfigOf::CustomVehicleConfigOf;
};

class KamikadzeConfig : public CustomVehicleConfigOf<ExternalKamikadzeConfig, VehicleType::Kamikadze> {
 public:
  using CustomVehicleConfigOf::CustomVehicleConfigOf;
};

}  // namespace quillmoor::settings
