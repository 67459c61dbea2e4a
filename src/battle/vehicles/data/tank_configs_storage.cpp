#include "battle/vehicles/data/tank_configs_storage.h"

#include <fstream>
#include <sstream>

#include "battle/vehicles/data/vehicle_exceptions.h"

namespace quillmoor::vehicles {

TankConfigsStorage TankConfigsStorage::FromJson(std::string_view text, const std::string& sourceName) {
  const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object() || !json.contains("tankConfigs") || !json.at("tankConfigs").is_array()) {
    throw VehicleDataException("Invalid tank configs in " + sourceName);
  }
  TankConfigsStorage storage;
  try {
    for (const auto& entry : json.at("tankConfigs")) storage.configs_.push_back(TankConfig::FromJson(entry));
  } catch (const nlohmann::json::exception& error) {
    throw VehicleDataException("Invalid tank configs in " + sourceName + ": " + error.what());
  }
  return storage;
}

TankConfigsStorage TankConfigsStorage::FromFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw VehicleDataException("Can not read tank configs " + path.generic_string());
  std::ostringstream text;
  text << file.rdbuf();
  return FromJson(text.str(), path.generic_string());
}

std::shared_ptr<TankConfig> TankConfigsStorage::FindConfig(const std::string& id) const {
  for (const auto& config : configs_) {
    if (config->Id() == id) return config;
  }
  return nullptr;
}

void TankConfigsStorage::SetSettingsService(settings::IExternalGameSettingsService* service) const {
  for (const auto& config : configs_) config->SetSettingsService(service);
}

}  // namespace quillmoor::vehicles
