/*
 * Reads which terrains each level type may use, picks one and loads its template. LoadFile
 * resolves and parses the content file, TerrainsStorage::FromJson turns each list entry into a
 * TerrainsConfig, and GetConfig finds the entry whose GetRandomTerrainId then names a terrain.
 * Errors caught while reading are rethrown as TerrainException with the cause in the text.
 */
#include "battle/terrain/controller/terrains_config.h"

#include <fstream>

#include "battle/terrain/terrain_exceptions.h"
#include "engine/core/content.h"
#include "engine/core/type_enum.h"
#include "engine/scene/serialization.h"
#include "foundation/assets/asset_registries.h"
#include "framework/assets/guid_mapper.h"

namespace quillmoor::terrain {

// A predefined level wins even over exceptTerrain: with 1 mapped to "rolling_hills", level 1 gives
// that id although the caller excepted it.
std::string TerrainsConfig::GetRandomTerrainId(int currentLevel, const std::string& exceptTerrain) const {
  if (auto it = predefinedTerrains.find(currentLevel); it != predefinedTerrains.end()) return it->second;
  return foundation::ReferenceStorageStringExtension::GetRandomValueId(terrainsStorage, exceptTerrain).value_or("");
}

TerrainsConfig TerrainsConfig::FromJson(const nlohmann::json& json) {
  TerrainsConfig config;
  try {
    if (json.contains("levelType"))
      config.levelType = foundation::ParseStorageKey<settings::LevelType>(json.at("levelType"));
    if (json.contains("terrainsStorage")) config.terrainsStorage.FromJson(json.at("terrainsStorage"));
    if (json.contains("predefinedTerrains")) {
      const nlohmann::json& predefined = json.at("predefinedTerrains");
      // JSON object keys are text, so the level number is parsed: "1" becomes 1. A key without a
      // leading number makes stoi throw, which ends as a TerrainException below.
      for (auto it = predefined.begin(); it != predefined.end(); ++it)
        config.predefinedTerrains[std::stoi(it.key())] = it.value().get<std::string>();
    }
  } catch (const TerrainException&) {
    throw;
  } catch (const std::exception& error) {
    throw TerrainException(std::string("Bad terrains config: ") + error.what());
  }
  return config;
}

// The first match wins when a level type is listed twice. The pointer leads into configs, so
// adding or removing entries can invalidate it.
const TerrainsConfig* TerrainsStorage::FindConfig(settings::LevelType levelType) const {
  for (const auto& config : configs)
    if (config.levelType == levelType) return &config;
  return nullptr;
}

const TerrainsConfig& TerrainsStorage::GetConfig(settings::LevelType levelType) const {
  if (const TerrainsConfig* config = FindConfig(levelType)) return *config;
  throw foundation::ConfigNotFoundException(engine::EnumToString(levelType), DefaultName);
}

TerrainsStorage TerrainsStorage::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw TerrainException("Bad terrains storage: expected an object");
  TerrainsStorage storage;
  // A missing list is accepted and gives an empty storage; the error then comes only from
  // GetConfig.
  if (!json.contains("configs")) return storage;
  const nlohmann::json& configs = json.at("configs");
  if (!configs.is_array()) throw TerrainException("Bad terrains storage: \"configs\" is not a list");
  for (const auto& config : configs) storage.configs.push_back(TerrainsConfig::FromJson(config));
  return storage;
}

TerrainsStorage TerrainsStorage::LoadFile(const std::filesystem::path& relativePath) {
  try {
    const auto path = engine::ContentFilePath(engine::GetContentRoot(), relativePath.generic_string(), "terrains storage");
    return FromJson(engine::ReadContentJson(path));
  } catch (const engine::ContentError& error) {
    throw TerrainException(std::string("Terrains storage ") + error.what());
  } catch (const nlohmann::json::exception& error) {
    throw TerrainException("Terrains storage " + relativePath.generic_string() + ": " + error.what());
  }
}

std::shared_ptr<engine::GameObject> LoadTerrainTemplate(foundation::AssetLink& link) {
  static constexpr std::string_view kPrefix = "Assets/templates/";
  static constexpr std::string_view kSuffix = ".json";
  const std::string path = framework::GUIDMapper::GUIDToAssetPath(link.AssetGUID());
  // The length test comes first: it keeps the suffix position from wrapping below zero and demands
  // at least one character between the prefix (17) and the suffix (5).
  if (path.size() <= kPrefix.size() + kSuffix.size() || path.compare(0, kPrefix.size(), kPrefix) != 0 ||
      path.compare(path.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
    throw TerrainException("Terrain link " + link.AssetGUID() + " is not a template (path: '" + path + "')");
  // "Assets/templates/terrain/hills.json" has 35 characters; skipping 17 and taking 35 - 17 - 5 =
  // 13 leaves "terrain/hills".
  return engine::LoadTemplate(path.substr(kPrefix.size(), path.size() - kPrefix.size() - kSuffix.size()));
}

}  // namespace quillmoor::terrain
