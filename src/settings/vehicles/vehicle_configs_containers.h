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
class CustomVehicleConfigsContainer : public BaseExternalSettingsContainer {
 public:
  using Record = T;
  using Map = std::map<std::string, T>;

  std::optional<Map> ConfigsJson;  // "Configs"

  std::string_view TypeName() const override { return "CustomVehicleConfigsContainer"; }

  // Read as it is, without a check; the settings service sets the ids of the records it hands out.
  const std::optional<Map>& Configs() const { return ConfigsJson; }
  std::optional<Map>& Configs() { return ConfigsJson; }

  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Configs", ConfigsJson);
  }
};

class TankConfigsContainer : public BaseExternalSettingsContainer {
 public:
  using Map = std::map<std::string, ExternalTankConfig>;

  std::optional<Map> ConfigsJson;  // "Configs"

  std::string_view TypeName() const override { return "TankConfigsContainer"; }

  // Read as it is, without a check.
  const std::optional<Map>& Configs() const { return ConfigsJson; }
  std::optional<Map>& Configs() { return ConfigsJson; }

  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Configs", ConfigsJson);
  }
};

}  // namespace quillmoor::settings
