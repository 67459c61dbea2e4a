/*
 * Turns JSON text into a list of shared tank configs and finds them by id. A file is read to text
 * first and then takes the same path as text, with content and JSON errors rethrown as
 * VehicleDataException. SetSettingsService has to run before the numbers that come from the game
 * settings can be read from a config.
 */
#include "battle/vehicles/data/tank_configs_storage.h"

#include <fstream>
#include <sstream>

#include "battle/vehicles/data/vehicle_exceptions.h"
#include "engine/core/content.h"

namespace quillmoor::vehicles {

TankConfigsStorage TankConfigsStorage::FromJson(std::string_view text, const std::string& sourceName) {
  nlohmann::json json;
  try {
    json = engine::ParseContentJson(text, sourceName);
  } catch (const engine::ContentError& error) {
    throw VehicleDataException(std::string("Invalid tank configs in ") + error.what());
  }
  if (!json.is_object() || !json.contains("tankConfigs") || !json.at("tankConfigs").is_array()) {
    throw VehicleDataException("Invalid tank configs in " + sourceName);
  }
  TankConfigsStorage storage;
  try {
    // An entry that throws abandons the local storage, so callers never receive a partial list; an
    // empty array gives an empty storage.
    for (const auto& entry : json.at("tankConfigs")) storage.configs_.push_back(TankConfig::FromJson(entry));
  } catch (const nlohmann::json::exception& error) {
    throw VehicleDataException("Invalid tank configs in " + sourceName + ": " + error.what());
  }
  return storage;
}

TankConfigsStorage TankConfigsStorage::FromFile(const std::filesystem::path& path) {
  std::string text;
  try {
    text = engine::ReadContentText(path);
  } catch (const engine::ContentError& error) {
    throw VehicleDataException(std::string("Can not read tank configs ") + error.what());
  }
  return FromJson(text, path.generic_string());
}

std::shared_ptr<TankConfig> TankConfigsStorage::FindConfig(const std::string& id) const {
  for (const auto& config : configs_) {
    if (config->Id() == id) return config;
  }
  return nullptr;
}

// Const because the list itself stays the same while the shared configs change; each config also
// drops its cached external record.
void TankConfigsStorage::SetSettingsService(settings::IExternalGameSettingsService* service) const {
  for (const auto& config : configs_) config->SetSettingsService(service);
}

}  // namespace quillmoor::vehicles
