#pragma once
// The garage's tank configs, read from a JSON file of the form
// {"version": "1", "tankConfigs": [ {TankConfig fields}, ... ]}, in file order.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/vehicles/data/vehicle_config.h"

namespace quillmoor::vehicles {

class TankConfigsStorage {
 public:
  // Throws VehicleDataException for text that is not such an object, naming `sourceName`.
  static TankConfigsStorage FromJson(std::string_view text, const std::string& sourceName = "tank configs");
  // Throws VehicleDataException when the file cannot be read.
  static TankConfigsStorage FromFile(const std::filesystem::path& path);

  const std::vector<std::shared_ptr<TankConfig>>& Configs() const noexcept { return configs_; }
  // The first config of the id, or null.
  std::shared_ptr<TankConfig> FindConfig(const std::string& id) const;
  // Hands the service (borrowed) to every config.
  void SetSettingsService(settings::IExternalGameSettingsService* service) const;

 private:
  std::vector<std::shared_ptr<TankConfig>> configs_;
};

}  // namespace quillmoor::vehicles
